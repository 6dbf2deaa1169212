/*
 * Builds the SQL for the suite's reference look-ups (descriptions, existence checks, category
 * flags and currency quotes), runs it on the session's database and turns each outcome into a
 * plain value. The statement builders only produce text. The Get*, *Exists and Is* functions run
 * that text through runLookup, which shows an error box on a database error and treats
 * ErrNoCurrentRecord as an empty result; textOrAbsent or rowExists then chooses the fallback.
 * GetCotacao feeds ConvertCurrencyWith through a quotation callback, so a conversion can also be
 * driven by another quote source. A second overload set forwards to Session::current(), and the
 * typed look-ups at the end report through the prompter and return std::optional instead of
 * sentinel strings.
 */
#include "services/ReferenceLookups.h"

#include "common/Conversions.h"
#include "common/DesktopServices.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/DbSession.h"
#include "data/Session.h"
#include "data/SqlText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <limits>
#include <optional>

namespace gtr {

namespace {

// Run-time errors of the look-ups themselves, numbered as the suite's language numbers them.
constexpr int ErrOverflow = 6;
// ErrTypeMismatch is raised when cotacaoSql refuses a date that is not a whole number. ErrOverflow
// is raised when a converted amount leaves the 64-bit range.
constexpr int ErrTypeMismatch = 13;

// The statement takes the code as the caller holds it; the column holds it padded, so it is
// padded here. A code longer than the column is kept whole: cut, it could match another code.
QString columnCode(const QString &value, int width)
{
    // Trailing blanks are cut after SqlSafeText, and leftJustified then pads without truncating.
    // For example, "AB " at width 15 becomes "AB" plus 13 blanks, while "ABC" at width 2 stays
    // "ABC".
    QString code = SqlSafeText(value);
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    code.truncate(end);
    return code.leftJustified(width, QLatin1Char(' '), false);
}

// The statement pads and cuts the code to the column width itself.
QString paddedCode(const QString &value, int width) { return padCode(SqlSafeText(value), width); }

QString blanks(int count) { return QString(count, QLatin1Char(' ')); }


// A snapshot of the statement, or nothing after a database error (shown with extra).
std::optional<RecordSet> runLookup(Session &session, const QString &sql, const QString &extra)
{
    // Only a database error other than ErrNoCurrentRecord yields nullopt. That one error becomes a
    // default RecordSet, and no box is shown.
    RecordSet rs = session.db().query(sql);
    if (rs.ok())
        return rs;
    if (rs.error().number == ErrNoCurrentRecord)
        return RecordSet();
    ShowErrorBox(session, rs.error(), extra);
    return std::nullopt;
}

// absent is returned both when no row is found and after an error, so callers cannot tell the two
// cases apart. Otherwise the result is the column of the first row.
QString textOrAbsent(Session &session, const QString &sql, const QString &column, const QString &absent, const QString &extra)
{
    const std::optional<RecordSet> rs = runLookup(session, sql, extra);
    if (!rs || rs->eof())
        return absent;
    return rs->text(column);
}

bool rowExists(Session &session, const QString &sql, const QString &extra)
{
    const std::optional<RecordSet> rs = runLookup(session, sql, extra);
    // A database error counts as "no such row".
    return rs && !rs->eof();
}

// The date "written as a whole number": sign and leading zeros go, anything else is refused.
std::optional<QString> wholeNumberText(const QString &date)
{
    // The pattern is static, so it is compiled once. It admits only a sign and digits: " +0042 "
    // becomes "42" and "-007" becomes "-7", while "12.5" or an empty string is refused.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = date.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    // The pattern allows any number of digits, but toLongLong fails beyond the qlonglong range,
    // and such a date is refused like a non-number.
    if (!ok)
        return std::nullopt;
    return QString::number(number);
}

} // namespace

// Statements ---------------------------------------------------------------------------------

QString aplicacaoDescSql(const QString &code, const QString &kind)
{
    // kind "N" selects the full description and any other value the abbreviated one;
    // GetAplicacaoDesc sizes its blank fallback the same way.
    return (kind == QLatin1String("N") ? QStringLiteral("SELECT AAPLC_DESCRICAO AS DescAplicacao ")
                                       : QStringLiteral("SELECT AAPLC_ABREVIADA AS DescAplicacao "))
        + QStringLiteral(" FROM GRLAAPLC WHERE AAPLC_CODIGO = '") + columnCode(code, 15) + QStringLiteral("' ORDER BY AAPLC_CODIGO ");
}

QString categoriaDescSql(const QString &code)
{
    return QStringLiteral("SELECT Nome AS DescCategoria FROM Categoria WHERE Codigo = '") + columnCode(code, 2)
        + QStringLiteral("' ORDER BY Codigo ");
}

QString empresaDescSql(const QString &code, const QString &kind)
{
    return (kind == QLatin1String("N") ? QStringLiteral("SELECT Nome AS DESCEMP FROM Empresa ")
                                       : QStringLiteral("SELECT NomeAbrev AS DESCEMP FROM Empresa "))
        + QStringLiteral("WHERE Codigo  = '") + columnCode(code, 2) + QStringLiteral("' ");
}

QString unidadeDescSql(const QString &company, const QString &unit, const QString &kind)
{
    // The test is reversed here: "A" picks the abbreviated name, and anything else picks the full
    // name.
    return (kind == QLatin1String("A") ? QStringLiteral("SELECT NomeAbrev AS Descricao FROM Unidade ")
                                       : QStringLiteral("SELECT Nome AS Descricao FROM Unidade "))
        + QStringLiteral("WHERE CodigoEmp = '") + columnCode(company, 2) + QStringLiteral("' ") + QStringLiteral(" AND  Codigo    = '")
        + columnCode(unit, 8) + QStringLiteral("' ");
}

QString bancoDescSql(const QString &company, const QString &bank, const QString &kind)
{
    // kind "M" reads the bank's currency instead of its name.
    QString sql = kind == QLatin1String("M") ? QStringLiteral("SELECT MOEDA AS Descricao ") : QStringLiteral("SELECT Nome AS Descricao ");
    sql += QStringLiteral(" FROM Banco WHERE ");
    // The literal "SEM EMPRESA" drops the company condition, so the bank code is matched in any
    // company.
    if (company != QLatin1String("SEM EMPRESA"))
        sql += QStringLiteral(" CodigoEmp = '") + columnCode(company, 2) + QStringLiteral("' AND ");
    return sql + QStringLiteral(" Codigo = '") + columnCode(bank, 3) + QStringLiteral("' ");
}

QString planoAtualSql(const QString &codigoEmp)
{
    return QStringLiteral("SELECT PLANOATUAL FROM PARAMContaBIL WHERE CodigoEmp =  '") + columnCode(codigoEmp, 2) + QStringLiteral("' ");
}

QString contaContabilDescSql(const QString &company, const QString &plan, const QString &account)
{
    // Company and plan go through columnCode, which keeps an over-long code whole, while the
    // account goes through paddedCode at width 10.
    return QStringLiteral("SELECT Descricao FROM PlanoDetalhe ") + QStringLiteral("WHERE CodigoEmp   = '") + columnCode(company, 2)
        + QStringLiteral("' ") + QStringLiteral(" AND  CodigoPlano = '") + columnCode(plan, 3) + QStringLiteral("' ")
        + QStringLiteral(" AND  CodigoConta = '") + paddedCode(account, 10) + QStringLiteral("' ");
}

QString moedaExistsSql(const QString &currency)
{
    return QStringLiteral("SELECT AMOED_CODIGO FROM GRLAMOED WHERE AMOED_CODIGO = '") + paddedCode(currency, 5) + QStringLiteral("'");
}

QString unidadeExistsSql(const QString &company, const QString &unit)
{
    return QStringLiteral("SELECT Codigo FROM Unidade WHERE CodigoEmp = '") + paddedCode(company, 2) + QStringLiteral("' AND Codigo = '")
        + paddedCode(unit, 8) + QStringLiteral("' ");
}

QString aplicacaoExistsSql(const QString &code, const QString &extraClause)
{
    return QStringLiteral("SELECT AAPLC_CODIGO FROM GRLAAPLC ") + QStringLiteral(" WHERE AAPLC_CODIGO = '") + paddedCode(code, 15)
        + QStringLiteral("' ") + extraClause;
}

QString aplicacaoEmpresaSql(const QString &company, const QString &code, const QString &extraClause)
{
    QString sql = QStringLiteral("SELECT AAPDT_APLICACAO FROM GRLAAPDT ");
    // A blank company drops the company condition, so the application passes if any company has
    // it. extraClause is appended as given in both branches.
    if (!company.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE AAPDT_EMPRESA   = '") + paddedCode(company, 2) + QStringLiteral("' ")
            + QStringLiteral("  AND  AAPDT_APLICACAO = '") + paddedCode(code, 15) + QStringLiteral("' ");
    else
        sql += QStringLiteral(" WHERE AAPDT_APLICACAO = '") + paddedCode(code, 15) + QStringLiteral("' ");
    return sql + extraClause;
}

QString aplicacaoEncerradaSql(const QString &code)
{
    // A row exists only for a closed application, so an open one reads as no row.
    return QStringLiteral("SELECT AAPLC_ENCERRADA AS ENCERRADA, AAPLC_DATA_ENC AS DATA_ENCERRADA FROM GRLAAPLC ")
        + QStringLiteral(" WHERE AAPLC_CODIGO    = '") + paddedCode(code, 15) + QStringLiteral("' ")
        + QStringLiteral("  AND  AAPLC_ENCERRADA = 'S' ");
}

QString categoriaFlagsSql(const QString &code, const QString &extraClause)
{
    QString sql = QStringLiteral("SELECT * FROM Categoria WHERE Codigo = '") + paddedCode(code, 2) + QStringLiteral("' ");
    // A blank clause is skipped. Otherwise it is appended raw after the closing quote, so it must
    // begin with its own AND.
    if (!extraClause.trimmed().isEmpty())
        sql += extraClause;
    return sql;
}

QString categoriaDesconsideradaSql(const QString &company, const QString &unit, const QString &category)
{
    QString sql = QStringLiteral("SELECT * FROM CATEGORIAGTR WHERE CodigoEmp = '") + paddedCode(company, 2) + QStringLiteral("' ");
    // A blank unit drops the unit condition, which checks the category across all units of the
    // company.
    if (!unit.trimmed().isEmpty())
        sql += QStringLiteral(" AND CodigoUnidade = '") + paddedCode(unit, 8) + QStringLiteral("' ");
    return sql + QStringLiteral(" AND Categoria = '") + paddedCode(category, 2) + QStringLiteral("' ");
}

QString cotacaoSql(const QString &currency, const QString &date)
{
    const QString code = columnCode(currency, 5);
    // The inner query finds the latest quote date of the currency, limited to the given date when
    // there is one. The outer query takes the highest value on that date and groups it into one
    // row per currency.
    QString sql = QStringLiteral("SELECT ACOTA_MOEDA_COTA,") + QStringLiteral("MAX(ACOTA_VALOR_COTA) AS COTACAO ")
        + QStringLiteral("FROM GRLACOTA ") + QStringLiteral("WHERE ACOTA_MOEDA_COTA = '") + code + QStringLiteral("' ")
        + QStringLiteral("AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM ")
        + QStringLiteral(" GRLACOTA WHERE ACOTA_MOEDA_COTA = '") + code;
    // Both branches close the subquery's parenthesis. A given date is compared as quoted text
    // after wholeNumberText normalises it.
    if (date.trimmed().isEmpty()) {
        sql += QStringLiteral("') ");
    } else {
        const std::optional<QString> number = wholeNumberText(date);
        // The empty string signals a refused date; GetCotacao tests for it before running
        // anything.
        if (!number)
            return {};
        sql += QStringLiteral("' ") + QStringLiteral("AND ACOTA_DATA_COTA <= '") + *number + QStringLiteral("') ");
    }
    return sql + QStringLiteral(" GROUP BY ACOTA_MOEDA_COTA ") + QStringLiteral(" ORDER BY ACOTA_MOEDA_COTA ");
}

// Descriptions -------------------------------------------------------------------------------

QString GetAplicacaoDesc(Session &session, const QString &code, const QString &kind)
{
    // The blank fallback is 80 wide for kind "N" and 20 wide otherwise.
    return textOrAbsent(session, aplicacaoDescSql(code, kind), QStringLiteral("DescAplicacao"),
                        blanks(kind == QLatin1String("N") ? 80 : 20), QStringLiteral("Erro na obtenção da aplicação: ") + code);
}

QString GetCategoriaDesc(Session &session, const QString &code)
{
    return textOrAbsent(session, categoriaDescSql(code), QStringLiteral("DescCategoria"), blanks(30),
                        QStringLiteral("Erro na obtenção da Categoria: ") + code);
}

QString GetEmpresaDesc(Session &session, const QString &code, const QString &kind)
{
    return textOrAbsent(session, empresaDescSql(code, kind), QStringLiteral("DESCEMP"), blanks(1),
                        QStringLiteral("Erro na obtenção da Empresa: ") + code);
}

QString GetUnidadeDesc(Session &session, const QString &company, const QString &unit, const QString &kind)
{
    const QString absent = blanks(kind == QLatin1String("A") ? 20 : 50);
    const QString description = textOrAbsent(session, unidadeDescSql(company, unit, kind), QStringLiteral("Descricao"), absent,
                                             QStringLiteral("Erro na obtenção da Empresa/Unidade: ") + company + QLatin1Char('/') + unit);
    // A description that is found but blank also falls back to the blanks, so callers get a fixed
    // width whenever nothing useful is stored.
    return description.trimmed().isEmpty() ? absent : description;
}

QString GetBancoDesc(Session &session, const QString &company, const QString &bank, const QString &kind)
{
    // For kind "M", a missing bank yields the session's default currency instead of blanks.
    return textOrAbsent(session, bancoDescSql(company, bank, kind), QStringLiteral("Descricao"),
                        kind == QLatin1String("M") ? session.context().moedaPadrao : blanks(30),
                        QStringLiteral("Erro na obtenção do Banco: ") + bank);
}

QString GetPlanoAtual(Session &session)
{
    const std::optional<RecordSet> rs =
        runLookup(session, planoAtualSql(session.context().codigoEmp), QStringLiteral("Erro na obtenção do Plano de Contas padrão"));
    // A database error here also ends the run through EndRun after the box, whereas finding no row
    // only gives three blanks.
    if (!rs) {
        EndRun(session);
        return blanks(3);
    }
    return rs->eof() ? blanks(3) : rs->text(QStringLiteral("PlanoAtual"));
}

QString GetContaContabilDesc(Session &session, const QString &company, const QString &plan, const QString &account)
{
    return textOrAbsent(session, contaContabilDescSql(company, plan, account), QStringLiteral("Descricao"), blanks(50),
                        QStringLiteral("Erro na obtenção da Empresa/Plano/Conta Contábil: ") + company + QLatin1Char('/') + plan
                            + QLatin1Char('/') + account);
}

// Existence checks and attributes --------------------------------------------------------------

bool MoedaExistsLookup::operator()(Session &session, const QString &currency) const
{
    return rowExists(session, moedaExistsSql(currency), QStringLiteral("Erro na verificação da Moeda: ") + currency);
}

bool UnidadeExists(Session &session, const QString &company, const QString &unit)
{
    return rowExists(session, unidadeExistsSql(company, unit),
                     QStringLiteral("Erro na verificação da Empresa/Unidade: ") + company + QLatin1Char('/') + unit);
}

bool AplicacaoExists(Session &session, const QString &code, const QString &extraClause1, const QString &company,
                     const QString &extraClause2)
{
    const QString extra = QStringLiteral("Erro na verificação da Empresa/Aplicação: ") + company + QLatin1Char('/') + code;
    // The && short-circuits, so the company check runs only when the application itself exists,
    // and both must find a row. Both checks share the same error text.
    return rowExists(session, aplicacaoExistsSql(code, extraClause1), extra)
        && rowExists(session, aplicacaoEmpresaSql(company, code, extraClause2), extra);
}

bool IsCategoriaDesconsiderada(Session &session, const QString &company, const QString &unit, const QString &category)
{
    return rowExists(session, categoriaDesconsideradaSql(company, unit, category),
                     QStringLiteral("Erro na verificação da Empresa/Unidade/Categoria a desconsiderar: ") + company + QLatin1Char('/')
                         + unit + QLatin1Char('/') + category);
}

QString GetAplicacaoEncerrada(Session &session, const QString &code)
{
    // Returns the closing-date text when the application is closed. It returns the string "FALSE"
    // when the application is open, unknown, or the look-up failed.
    return textOrAbsent(session, aplicacaoEncerradaSql(code), QStringLiteral("DATA_ENCERRADA"), QStringLiteral("FALSE"),
                        QStringLiteral("Erro na verificação do encerramento da Aplicação: ") + code);
}

QString GetCategoriaFlags(Session &session, const QString &code, const QString &extraClause)
{
    const std::optional<RecordSet> rs =
        runLookup(session, categoriaFlagsSql(code, extraClause), QStringLiteral("Erro na verificação da Categoria: ") + code);
    if (!rs || rs->eof())
        return QStringLiteral("FALSE");
    const QString inativa = rs->text(QStringLiteral("Inativa"));
    const QString grupo = rs->text(QStringLiteral("Grupo"));
    // The result is two characters: the first of Inativa, then the first of Grupo, with a blank
    // standing in for an empty value. Inativa "0" with Grupo "D" gives "0D", and the
    // five-character "FALSE" marks no row.
    return (inativa.isEmpty() ? QStringLiteral(" ") : inativa.left(1)) + (grupo.isEmpty() ? QStringLiteral(" ") : grupo.left(1));
}

// Currencies ---------------------------------------------------------------------------------

Money GetCotacao(Session &session, const QString &currency, const QString &date)
{
    // One is the fallback quote for a refused date, a database error, no row or a NULL COTACAO.
    const Money one = Money::fromInt(1);
    const QString extra = QStringLiteral("Erro na obtenção da cotação da moeda: ") + currency;
    const QString sql = cotacaoSql(currency, date);
    if (sql.isEmpty()) {
        // A date that is not a number never reaches the statement.
        ShowErrorBox(session, moduleError(ErrTypeMismatch, QStringLiteral("Tipos incompatíveis")), extra);
        return one;
    }
    const std::optional<RecordSet> rs = runLookup(session, sql, extra);
    if (!rs || rs->eof() || rs->isNull(QStringLiteral("COTACAO")))
        return one;
    return rs->money(QStringLiteral("COTACAO"));
}

Money CurrencyConversion::operator()(Session &session, const QString &target, const QString &source, Money amount,
                                     const QString &date) const
{
    // Binds GetCotacao to this session, so the generic conversion can call it with just a currency
    // and a date.
    const auto quotation = [&session](const QString &currency, const QString &day) { return GetCotacao(session, currency, day); };
    return ConvertCurrencyWith(session, quotation, target, source, amount, date);
}

Money ConvertCurrencyWith(Session &session, const std::function<Money(const QString &currency, const QString &date)> &quotation,
                          const QString &target, const QString &source, Money amount, const QString &date)
{
    // Codes are compared after padding to 5, so "AB" and "AB   " count as one currency. In that
    // case the amount comes back without any look-up.
    if (padCode(target, 5) == padCode(source, 5))
        return amount;
    const Money qt = quotation(target, date);
    const Money qs = quotation(source, date);
    // A target quote of zero or less cannot serve as a divisor, and equal quotes give a factor of
    // one; both cases return the amount as given.
    if (!(qt > Money()) || qs == qt)
        return amount;

    // amount × qs ÷ qt in ten-thousandths, rounded half away from zero.
    const __int128 product = static_cast<__int128>(amount.units()) * qs.units();
    const __int128 divisor = qt.units();
    // The widened product of two 64-bit factors cannot overflow. Division truncates toward zero,
    // so rounding adds one unit away from zero when twice the remainder reaches the divisor. For
    // example, 7 ÷ 2 gives q 3 and r 1, and since 2 ≥ 2 the result becomes 4; −7 ÷ 2 gives −3 and
    // r −1, and becomes −4. As a whole, 1000000 × 52000 ÷ 10000 gives 5200000 units.
    __int128 q = product / divisor;
    const __int128 r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += product < 0 ? -1 : 1;
    // A result beyond the 64-bit range shows an overflow box and returns the amount unconverted.
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min()) {
        ShowErrorBox(session, moduleError(ErrOverflow, QStringLiteral("Estouro de capacidade")),
                     QStringLiteral("Erro na conversão de Moeda: ") + source + QStringLiteral(" para ") + target);
        return amount;
    }
    return Money::fromUnits(static_cast<std::int64_t>(q));
}

// End of the run -----------------------------------------------------------------------------

void EndRun(Session &session) { session.desktop().endRunAfterError(); }

bool EndRunAfterError(Session &session, const DbError &error)
{
    // A false DbError and ErrNoCurrentRecord are both left alone. The function returns true only
    // after the box and the end of the run, telling the caller to stop.
    if (!error || error.number == ErrNoCurrentRecord)
        return false;
    ShowErrorBox(session, error);
    EndRun(session);
    return true;
}

// The suite's helpers: adapters over the current session (Session::current()) --------------------

QString GetAplicacaoDesc(const QString &code, const QString &kind) { return GetAplicacaoDesc(Session::current(), code, kind); }
// These overloads only forward to the session versions with Session::current(), including their
// error boxes and fallbacks.
QString GetCategoriaDesc(const QString &code) { return GetCategoriaDesc(Session::current(), code); }
QString GetEmpresaDesc(const QString &code, const QString &kind) { return GetEmpresaDesc(Session::current(), code, kind); }
QString GetUnidadeDesc(const QString &company, const QString &unit, const QString &kind)
{
    return GetUnidadeDesc(Session::current(), company, unit, kind);
}
QString GetBancoDesc(const QString &company, const QString &bank, const QString &kind)
{
    return GetBancoDesc(Session::current(), company, bank, kind);
}
QString GetPlanoAtual() { return GetPlanoAtual(Session::current()); }
QString GetContaContabilDesc(const QString &company, const QString &plan, const QString &account)
{
    return GetContaContabilDesc(Session::current(), company, plan, account);
}
bool MoedaExistsLookup::operator()(const QString &currency) const { return (*this)(Session::current(), currency); }
bool UnidadeExists(const QString &company, const QString &unit) { return UnidadeExists(Session::current(), company, unit); }
bool AplicacaoExists(const QString &code, const QString &extraClause1, const QString &company, const QString &extraClause2)
{
    return AplicacaoExists(Session::current(), code, extraClause1, company, extraClause2);
}
bool IsCategoriaDesconsiderada(const QString &company, const QString &unit, const QString &category)
{
    return IsCategoriaDesconsiderada(Session::current(), company, unit, category);
}
QString GetAplicacaoEncerrada(const QString &code) { return GetAplicacaoEncerrada(Session::current(), code); }
QString GetCategoriaFlags(const QString &code, const QString &extraClause)
{
    return GetCategoriaFlags(Session::current(), code, extraClause);
}
Money GetCotacao(const QString &currency, const QString &date) { return GetCotacao(Session::current(), currency, date); }
Money CurrencyConversion::operator()(const QString &target, const QString &source, Money amount, const QString &date) const
{
    return (*this)(Session::current(), target, source, amount, date);
}
Money ConvertCurrencyWith(const std::function<Money(const QString &currency, const QString &date)> &quotation, const QString &target,
                          const QString &source, Money amount, const QString &date)
{
    return ConvertCurrencyWith(Session::current(), quotation, target, source, amount, date);
}
void EndRun() { EndRun(Session::current()); }
bool EndRunAfterError(const DbError &error) { return EndRunAfterError(Session::current(), error); }

// Typed look-ups ------------------------------------------------------------------------------

namespace {

// Gives the same outcomes as runLookup, but the error goes to the session's prompter as a critical
// message naming the active form, instead of through ShowErrorBox.
std::optional<RecordSet> runLookupOn(Session &session, const QString &sql, const QString &extra)
{
    RecordSet rs = session.db().query(sql);
    if (rs.ok())
        return rs;
    if (rs.error().number == ErrNoCurrentRecord)
        return RecordSet();
    session.prompter().message(errorBoxText(rs.error(), extra, session.activeForm().name), Prompter::Icon::Critical);
    return std::nullopt;
}

} // namespace

std::optional<QString> applicationClosingDate(Session &session, const QString &code)
{
    const std::optional<RecordSet> rs =
        runLookupOn(session, aplicacaoEncerradaSql(code), QStringLiteral("Erro na verificação do encerramento da Aplicação: ") + code);
    // nullopt covers an open application, an unknown one and a failed look-up alike; a found row
    // gives the closing-date text.
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->text(QStringLiteral("DATA_ENCERRADA"));
}

std::optional<CategoryFlags> categoryFlags(Session &session, const QString &code, const QString &extraClause)
{
    const std::optional<RecordSet> rs =
        runLookupOn(session, categoriaFlagsSql(code, extraClause), QStringLiteral("Erro na verificação da Categoria: ") + code);
    if (!rs || rs->eof())
        return std::nullopt;
    CategoryFlags flags;
    // inactive is true only when Inativa begins with '1'. An empty Grupo becomes a blank group, as
    // in GetCategoriaFlags.
    flags.inactive = rs->text(QStringLiteral("Inativa")).startsWith(QLatin1Char('1'));
    const QString grupo = rs->text(QStringLiteral("Grupo"));
    flags.group = grupo.isEmpty() ? QLatin1Char(' ') : grupo.at(0);
    return flags;
}

} // namespace gtr
