#pragma once

#include "data/DbError.h"
#include "data/Dialect.h"
#include "common/Money.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace gtr {

enum class AllocationSide { Expense, Revenue };

// The four boxes of "Conta Corrente": which bank accounts the bank pass takes.
struct AccountAttributes {
    bool ativas = true;
    bool internas = true;
    bool inativas = true;
    bool externas = true;
    bool any() const { return ativas || internas || inativas || externas; }
};

// The validated inputs of a run, in the forms the statements splice them.
struct AllocationParameters {
    AllocationSide side = AllocationSide::Expense;
    QString initialCompany; // two characters ("  " from the first company)
    QString finalCompany;   // two characters
    QString user;           // matricula, 15 characters
    QString sessionCompany; // codigoEmp, the first part of the occurrence lines
    QString initialDate;    // "DDMMYYYY", empty when not given
    QString baseDate;       // "DDMMYYYY"
    bool sourcePass = true; // "Compromissos Pagos" / "Títulos Recebidos"
    bool bankPass = true;   // "Lançamentos Bancários"
    AccountAttributes accounts;
    bool removeTaxes = true; // revenue only: "Retirar os impostos dos Títulos"
    const Dialect *dialect = &Dialect::forServerType({});
    QChar decimalSeparator = QLatin1Char('.');

    bool hasInitialDate() const { return !initialDate.isEmpty(); }
};

// Column positions of a source row of the instalment pass, every value read as text.
struct InstalmentColumns {
    explicit InstalmentColumns(AllocationSide side) : keyCount(side == AllocationSide::Expense ? 8 : 6) {}
    int keyCount; // CodigoEmp ... Parcela
    int application() const { return keyCount; }
    int category() const { return keyCount + 1; }
    int emissao() const { return keyCount + 2; }
    int vencimento() const { return keyCount + 3; }
    int recebimento() const { return keyCount + 4; }
    int valor() const { return keyCount + 5; }
    int desconto() const { return keyCount + 6; }
    int acrescimo() const { return keyCount + 7; }
    int count() const { return keyCount + 8; }
};

// Column positions of a source row of the bank pass.
namespace BankColumn {
enum : int {
    CodigoEmp,
    CodigoBanco,
    CodigoAgencia,
    CodigoConta,
    CodigoDocumento,
    Numero,
    Data,
    Hora,
    Aplicacao,
    Categoria,
    ValorLiq,
    CodigoUnidade,
    TipoEmpresa,
    CodigoEmpresa,
    Historico,
    Compensacao,
    Contabilizado,
    Transferencia,
    Adiantamento,
    CreditoCheque,
    MatrCad,
    DataCad,
    MatrAlt,
    DataAlt,
    MatrComp,
    DataComp,
    Count
};
// The movement's own key (company to time); the identity adds application and category.
constexpr int KeyCount = 8;
} // namespace BankColumn

using SourceRow = QStringList;

// Result tables of a side.
QString instalmentResultTable(AllocationSide side);
QString bankResultTable(AllocationSide side);

// The stored results a pass replaces: those of `table` where `condition` holds.
struct ResultScope {
    QString table;
    QString condition;
    QString deleteSql() const;
};
ResultScope instalmentResultScope(const AllocationParameters &p);
ResultScope bankResultScope(const AllocationParameters &p);

// Statement texts, piece by piece as the suite sends them: the delete of the stored results
// of the range, the source rows, and per source row the look-up of the stored result of the
// same identity, its insert, and the addition of a share to it; for each pass.
QString deleteInstalmentResultsSql(const AllocationParameters &p);
QString instalmentSourceSql(const AllocationParameters &p);
QString instalmentLookupSql(const AllocationParameters &p, const SourceRow &row);
QString instalmentInsertSql(const AllocationParameters &p, const SourceRow &row);
QString instalmentAddSql(const AllocationParameters &p, const SourceRow &row);
QString deleteBankResultsSql(const AllocationParameters &p);
QString bankSourceSql(const AllocationParameters &p);
QString bankLookupSql(const AllocationParameters &p, const SourceRow &row);
QString bankInsertSql(const AllocationParameters &p, const SourceRow &row);
QString bankAddSql(const AllocationParameters &p, const SourceRow &row);

// Statements of the batch writer ------------------------------------------------------------

// The names the source statements give their columns, in the order of InstalmentColumns and
// BankColumn (the engine finds them by name in what the statement returns).
QStringList instalmentSourceColumns(AllocationSide side);
QStringList bankSourceColumns();
// "INSERT INTO <result table> (<columns>) VALUES " for rows in source column order.
QString instalmentBatchInsertHead(const AllocationParameters &p);
QString bankBatchInsertHead(const AllocationParameters &p);
// The insert of result rows taken from source rows parked in `parkedTable` (SQLite): only the
// row number and the summed amounts are sent, as "(rowid, amount, ...)" tuples between head
// and tail; the server copies the rest (texts as the single-row insert writes them, a null
// as '', dates as their day literals).
QString instalmentParkedInsertHead(const AllocationParameters &p);
QString bankParkedInsertHead(const AllocationParameters &p);
QString parkedInsertTail(const QString &parkedTable);
// Stored results that a source row of this run may meet: those of the range whose instalment
// has a split of the same category paid from the initial date on (key, application, category
// and Recebimento). Without an initial date the delete leaves none.
QString storedCandidatesSql(const AllocationParameters &p);
// Serializes the calculations of one side: the key of a transaction-scoped lock where the
// dialect has one; elsewhere a write that takes the database's write lock at once.
qint64 sideLockKey(AllocationSide side);
QString sideWriteLockSql(const AllocationParameters &p);

// Occurrence texts, without the full stop that the list appends.
QString noSourceRowsText(AllocationSide side);
QString noBankRowsText();
QString finishedText();
// A pass that left its results as they were, by the cause of the refusal.
QString passUnchangedText(AllocationSide side, bool bankPass, const DbError &cause);
// A second calculation of the side that waited in vain for the first.
QString otherCalculationText();
// A source row meeting a stored result of another payment date while an initial date is given.
QString earlierPaymentText(const AllocationParameters &p, const SourceRow &row, const QString &storedRecebimento);
// A pass that wrote `count` negative amounts, adding up to `sum`, as 0.00.
QString negativeSharesText(AllocationSide side, bool bankPass, qint64 count, const Money &sum);
// The negative shares a pass writes as 0.00, counted for its one line.
struct NegativeShareTally {
    qint64 count = 0;
    Money sum;
    // Counts the share when it is negative.
    void add(const QString &dbText);
};
// A company range without a company the user holds a permission for.
QString noPermittedCompanyText();

// The companies of the range the user holds a permission for: one row, their number in N.
QString permittedCompaniesSql(const AllocationParameters &p);

// What a calculation of the side reads, by origin -------------------------------------------

// The paid instalments the calculation reads, summed by company, unit, origin application and
// category before any rule (columns CODIGOEMP, CODIGOUNIDADE, APLICACAO, CATEGORIA, VALOR; the
// amount the instalment pass allocates). The disregarded categories are included: the caller
// tells them apart.
QString instalmentOriginSql(const AllocationParameters &p);
// The same for the bank pass: the manual movements of the side's sign and, on the expense
// side, the automatic transaction-tax movements.
QString bankOriginSql(const AllocationParameters &p);

// Value forms of the spliced source values ----------------------------------------------------

// A date read from the database ('YYYY-MM-DD[ HH:MM:SS]') as "DDMMYYYY" or "DDMMYYYYHHMMSS";
// empty when the text holds no date.
QString dateDigits(const QString &dbText);
QString dateTimeDigits(const QString &dbText);
// The dialect's literal of that date (day only) or date and time; NULL when there is none.
QString dateLiteral(const QString &dbText, const Dialect &dialect);
QString dateTimeLiteral(const QString &dbText, const Dialect &dialect);
// "YYYYMMDD" and "DD/MM/YYYY" of a date read from the database; empty when none.
QString sortableDay(const QString &dbText);
QString displayDay(const QString &dbText);
// A share as the database computed it, rounded to two decimals; a negative share counts 0.00.
Money shareAmount(const QString &dbText);
// What shareAmount took as 0.00 because it was negative: the share rounded to two decimals;
// zero for any other share.
Money negativeShare(const QString &dbText);
// The amount as the run's dialect reads it (SqlNumber with the configured separator).
QString amountLiteral(const AllocationParameters &p, const Money &amount);

} // namespace gtr
