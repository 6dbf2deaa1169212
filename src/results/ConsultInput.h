#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace gtr {

// optTipo, in the order of its options.
enum class ResultKind { Despesa = 0, Receita = 1, Saldo = 2, Detalhado = 3 };
// optLançamentos: (0) every entry, (1) without bank movements, (2) bank movements only.
enum class EntrySelection { None = -1, Todos = 0, SemBancos = 1, SoBancos = 2 };

// The filters of the monthly results consult as typed.
struct ConsultFilters {
    QString inicial; // txtInicial: "DD/MM/YYYY", "DDMMYYYY" or "DDMMYY"
    QString moeda;
    QString aplicacaoInicial;
    QString aplicacaoFinal = QStringLiteral("ZZZZZZZZZZZZZZZ");
    QString categoriaInicial;
    QString categoriaFinal = QStringLiteral("ZZ");
    ResultKind tipo = ResultKind::Despesa;
    bool grupo = false; // optOpçãoEmp: "Grupo" instead of "Empresa"
    EntrySelection lancamentos = EntrySelection::Todos;
    bool bruto = false;   // optValor
    bool milhares = true; // chkMil
};

enum class ConsultField { None, Inicial, Moeda, AplicacaoFinal, CategoriaFinal, Lancamentos };

struct ConsultCheck {
    bool ok = true;
    QString message;
    ConsultField focus = ConsultField::None;
    ConsultFilters filters; // normalised: date as "DDMMYYYY", codes SQL-safe and padded
    QDate baseDate;
};

// The earliest year of a base date, and the refusal of an earlier one.
constexpr int kFirstConsultYear = 1900;
inline QString firstConsultYearMessage() { return QStringLiteral("Data inválida, o ano deve ser de 1900 a 9999"); }
// "DDMMYYYY" digits as a date; invalid for anything else.
QDate consultDateOfDigits(const QString &digits);
// The base date field's own check (Enter in txtInicial); value is "DDMMYYYY" on success.
ConsultCheck checkConsultDate(const QString &text);
// Enter in txtMoeda: not blank, then known (moedaExists); value is the code padded to 5.
ConsultCheck checkConsultCurrency(const QString &text, const std::function<bool(const QString &)> &moedaExists);
// ValidateConsultFilters without the view: the checks in their order, values in, message out.
ConsultCheck validateConsultFilters(const ConsultFilters &filters, const std::function<bool(const QString &)> &moedaExists);

} // namespace gtr
