#pragma once

#include "common/Money.h"
#include "data/DbError.h"

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

namespace gtr {

class Session;

// Small read-only look-ups on the suite's reference tables. None of them fails: a database
// error is shown in the error box with the operation's own text and the look-up answers its
// absent value, so a screen always has something to show beside a code.
//
// Codes are made SQL-safe (apostrophes become blanks) and blank-padded to their column width
// before they are spliced: the shared tables store codes padded and compare them exactly.
// Where a look-up takes an extra clause, that clause is SQL written by the calling code and is
// spliced as given; it must never hold typed text.

// The statement texts, in the order the look-ups send them.
QString aplicacaoDescSql(const QString &code, const QString &kind);
QString categoriaDescSql(const QString &code);
QString empresaDescSql(const QString &code, const QString &kind);
QString unidadeDescSql(const QString &company, const QString &unit, const QString &kind);
QString bancoDescSql(const QString &company, const QString &bank, const QString &kind);
QString planoAtualSql(const QString &codigoEmp);
QString contaContabilDescSql(const QString &company, const QString &plan, const QString &account);
QString moedaExistsSql(const QString &currency);
QString unidadeExistsSql(const QString &company, const QString &unit);
// The two statements of AplicacaoExists: the application itself, then its permission for the
// company (for any company when company is blank).
QString aplicacaoExistsSql(const QString &code, const QString &extraClause);
QString aplicacaoEmpresaSql(const QString &company, const QString &code, const QString &extraClause);
QString aplicacaoEncerradaSql(const QString &code);
QString categoriaFlagsSql(const QString &code, const QString &extraClause);
QString categoriaDesconsideradaSql(const QString &company, const QString &unit, const QString &category);
// The latest quotation on or before date ("YYYYMMDD"; blank for the latest of all), highest
// value of that date. Empty when date is neither blank nor a whole number.
QString cotacaoSql(const QString &currency, const QString &date);

// Each look-up runs on the session it is given: its connection, its company and currency, its
// error box and desktop services.

// Application description: kind "N" the full one (absent: 80 blanks), else the abbreviated
// one (absent: 20 blanks).
QString GetAplicacaoDesc(Session &session, const QString &code, const QString &kind);
// Absent: 30 blanks.
QString GetCategoriaDesc(Session &session, const QString &code);
// Company name: kind "N" the full one, else the short one. Absent: one blank.
QString GetEmpresaDesc(Session &session, const QString &code, const QString &kind);
// Unit name: kind "A" the short one (absent or blank: 20 blanks), else the full one (50 blanks).
QString GetUnidadeDesc(Session &session, const QString &company, const QString &unit, const QString &kind);
// Bank: kind "M" its currency (absent: the session's moedaPadrao), else its name (absent:
// 30 blanks). Company "SEM EMPRESA" looks the bank up by its code alone.
QString GetBancoDesc(Session &session, const QString &company, const QString &bank, const QString &kind);
// The current chart of accounts of the session's company; absent: three blanks. A database
// error ends the run (EndRun) after the error box.
QString GetPlanoAtual(Session &session);
// Absent: 50 blanks.
QString GetContaContabilDesc(Session &session, const QString &company, const QString &plan, const QString &account);

// MoedaExists and ConvertCurrency are handed by name where a currency check or converter is
// asked for: objects rather than overloaded functions, so that the name still picks one form.
struct MoedaExistsLookup {
    bool operator()(Session &session, const QString &currency) const;
    // The suite's helper: the adapter over the current session.
    bool operator()(const QString &currency) const;
};
inline constexpr MoedaExistsLookup MoedaExists{};

bool UnidadeExists(Session &session, const QString &company, const QString &unit);
// The application exists and, for the company (any company when company is blank), is permitted.
bool AplicacaoExists(Session &session, const QString &code, const QString &extraClause1, const QString &company,
                     const QString &extraClause2);
// A blank unit matches any unit of the company.
bool IsCategoriaDesconsiderada(Session &session, const QString &company, const QString &unit, const QString &category);

// The closing date of a closed application, as read; "FALSE" when it is not closed or absent.
QString GetAplicacaoEncerrada(Session &session, const QString &code);
// Two characters: first of Inativa and first of Grupo, a blank for each one empty; "FALSE"
// when the category is absent.
QString GetCategoriaFlags(Session &session, const QString &code, const QString &extraClause = QString());

// The amount in the target currency at the quotations of date ("YYYYMMDD"). Codes equal once
// padded to 5 convert without any query.
struct CurrencyConversion {
    Money operator()(Session &session, const QString &target, const QString &source, Money amount, const QString &date) const;
    // The suite's helper: the adapter over the current session.
    Money operator()(const QString &target, const QString &source, Money amount, const QString &date) const;
};
inline constexpr CurrencyConversion ConvertCurrency{};
// The same conversion with the quotations taken from the given function (a cache of GetCotacao);
// an overflow is told in the session's error box.
Money ConvertCurrencyWith(Session &session, const std::function<Money(const QString &currency, const QString &date)> &quotation,
                          const QString &target, const QString &source, Money amount, const QString &date);
// The quotation of a currency on date (blank: the latest one); 1 when there is none.
Money GetCotacao(Session &session, const QString &currency, const QString &date = QString());

// Ends the run after an error the module cannot go on from, through the session's desktop
// services: the main window closes when there is one, else the event loop is left with code 1.
void EndRun(Session &session);
// A database error the screen cannot go on from: the error box, then EndRun. False (nothing
// shown) when there is no error or only "no current record".
bool EndRunAfterError(Session &session, const DbError &error);

// The suite's helpers under their own names: adapters over the current session
// (Session::current()) for callers that hold no session yet.
QString GetAplicacaoDesc(const QString &code, const QString &kind);
QString GetCategoriaDesc(const QString &code);
QString GetEmpresaDesc(const QString &code, const QString &kind);
QString GetUnidadeDesc(const QString &company, const QString &unit, const QString &kind);
QString GetBancoDesc(const QString &company, const QString &bank, const QString &kind);
QString GetPlanoAtual();
QString GetContaContabilDesc(const QString &company, const QString &plan, const QString &account);
bool UnidadeExists(const QString &company, const QString &unit);
bool AplicacaoExists(const QString &code, const QString &extraClause1, const QString &company, const QString &extraClause2);
bool IsCategoriaDesconsiderada(const QString &company, const QString &unit, const QString &category);
QString GetAplicacaoEncerrada(const QString &code);
QString GetCategoriaFlags(const QString &code, const QString &extraClause = QString());
Money ConvertCurrencyWith(const std::function<Money(const QString &currency, const QString &date)> &quotation, const QString &target,
                          const QString &source, Money amount, const QString &date);
Money GetCotacao(const QString &currency, const QString &date = QString());
void EndRun();
bool EndRunAfterError(const DbError &error);

// Typed answers over the text sentinels of GetAplicacaoEncerrada and GetCategoriaFlags, read on
// the session given; an error is shown in its error box as the suite's look-ups show it, and
// the answer is the absent one.

// The closing date of a closed application, as read; nothing when it is open or absent.
std::optional<QString> applicationClosingDate(Session &session, const QString &code);

struct CategoryFlags {
    bool inactive = false;          // Inativa begins with "1"
    QChar group = QLatin1Char(' '); // the first of Grupo ("D", "R"), a blank when empty
};
// Nothing when the category is absent.
std::optional<CategoryFlags> categoryFlags(Session &session, const QString &code, const QString &extraClause = QString());

} // namespace gtr
