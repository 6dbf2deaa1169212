/*
 * Builds SQL insert statements for the results fixtures. basics() seeds companies 01 and 02, the
 * fixture user with permissions and a ciphered password, currencies with two US$ quotes, banks and
 * supplier C1. The document helpers add expense or revenue documents with one application line
 * each, or bank results. buildResultsFixture adds a fixed set of rows around a base date of
 * 2024-03-31, while buildRandomResults adds a seeded random set; each runs its whole list in one
 * exec call.
 */
#include "ResultsFixture.h"

#include "access/PasswordCipher.h"
#include "SeededRandom.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"

namespace gtr::test {

namespace {

// Wraps v in single quotes and doubles each quote inside, so a'b becomes 'a''b'.
QString q(const QString &v) { return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QStringList expenseDocument(const QString &emp, const QString &number, const QString &currency, const QString &app, const QString &category,
                            const QString &settled, const QString &valor, const QString &desconto, const QString &acrescimo)
{
    // The key fills the columns shared by header and line, in the same order: company, unit 0001,
    // type F, supplier C1 padded to 14, document NF, series 1 and the number padded to 10.
    const QString key = q(emp) + QStringLiteral(", '0001    ', 'F', ") + q(padCode(QStringLiteral("C1"), 14))
        + QStringLiteral(", 'NF        ', '1  ', ") + q(padCode(number, 10));
    // valor, desconto and acrescimo go in unquoted, so they must be SQL numeric literals such as
    // 1.5.
    return {
        QStringLiteral("INSERT INTO DOCUMENTOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                       "Status, MOEDA, DocRef, NumRef, Historico) VALUES (")
            + key + QStringLiteral(", 'Q ', ") + q(padCode(currency, 5)) + QStringLiteral(", ' ', ' ', 'h')"),
        QStringLiteral("INSERT INTO APLICACAORATP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                       "Parcela, CodigoAplicacao, CodigoCategoria, Recebimento, Valor, ValorDesconto, ValorAcrescimo) VALUES (")
            + key + QStringLiteral(", '001', ") + q(padCode(app, 15)) + QStringLiteral(", ") + q(padCode(category, 2))
            + QStringLiteral(", ") + q(settled) + QStringLiteral(", ") + valor + QStringLiteral(", ") + desconto + QStringLiteral(", ")
            + acrescimo + QStringLiteral(")")};
}

QStringList revenueDocument(const QString &emp, const QString &number, const QString &currency, const QString &app, const QString &category,
                            const QString &settled, const QString &valor, const QString &desconto, const QString &acrescimo)
{
    // The revenue key follows DOCUMENTOR's column order, with company type C and code C2 written
    // after the number, so it differs from the expense key.
    const QString key = q(emp) + QStringLiteral(", '0001    ', 'NF        ', '1  ', ") + q(padCode(number, 10));
    return {QStringLiteral("INSERT INTO DOCUMENTOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, TipoEmpresa, CodigoEmpresa, "
                           "Status, MOEDA) VALUES (")
                + key + QStringLiteral(", 'C', ") + q(padCode(QStringLiteral("C2"), 14)) + QStringLiteral(", 'Q ', ")
                + q(padCode(currency, 5)) + QStringLiteral(")"),
            QStringLiteral("INSERT INTO APLICACAORATR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, "
                           "CodigoCategoria, Recebimento, Valor, ValorDesconto, ValorAcrescimo) VALUES (")
                + key + QStringLiteral(", '001', ") + q(padCode(app, 15)) + QStringLiteral(", ") + q(padCode(category, 2))
                + QStringLiteral(", ") + q(settled) + QStringLiteral(", ") + valor + QStringLiteral(", ") + desconto + QStringLiteral(", ")
                + acrescimo + QStringLiteral(")")};
}

QString bankResult(const QString &table, const QString &emp, const QString &number, const QString &app, const QString &category,
                   const QString &date, const QString &valor)
{
    // One row per call. date fills both DATA and HORA, and the account is 1 padded to 15.
    return QStringLiteral("INSERT INTO ") + table
        + QStringLiteral(" (CODIGOEMP, CODIGOBANCO, CODIGOAGENCIA, CODIGOCONTA, CODIGODOCUMENTO, NUMERO, DATA, HORA, APLICACAO, CATEGORIA, "
                         "VALOR) VALUES (")
        + q(emp) + QStringLiteral(", '001', '0001  ', ") + q(padCode(QStringLiteral("1"), 15)) + QStringLiteral(", 'DEP       ', ")
        + q(padCode(number, 10)) + QStringLiteral(", ") + q(date) + QStringLiteral(", ") + q(date) + QStringLiteral(", ")
        + q(padCode(app, 15)) + QStringLiteral(", ") + q(padCode(category, 2)) + QStringLiteral(", ") + valor + QStringLiteral(")");
}

QStringList basics()
{
    // The user is quoted once and reused in both permission rows and the user row.
    const QString user = q(fixtureUser());
    return {QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao) VALUES ('01', 'Alfa Ltda', 'ALFA', 'R$   ')"),
            QStringLiteral("INSERT INTO Empresa (Codigo, Nome, NomeAbrev, MoedaPadrao) VALUES ('02', 'Beta Ltda', 'BETA', 'R$   ')"),
            QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('01', ") + user + QStringLiteral(", 1)"),
            QStringLiteral("INSERT INTO Permissao (CodigoEmp, Matricula, Prioridade) VALUES ('02', ") + user + QStringLiteral(", 2)"),
            QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_SENHA, AMATR_RENOVA) VALUES (") + user + QStringLiteral(", ")
                + q(CipherPassword(fixturePassword(), QStringLiteral("1"))) + QStringLiteral(", ")
                + q(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) + QStringLiteral(")"),
            QStringLiteral("INSERT INTO GRLAMOED (AMOED_CODIGO, AMOED_DESCRICAO) VALUES ('R$   ', 'Real')"),
            QStringLiteral("INSERT INTO GRLAMOED (AMOED_CODIGO, AMOED_DESCRICAO) VALUES ('US$  ', 'Dolar')"),
            QStringLiteral("INSERT INTO GRLACOTA (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA) VALUES ('US$  ', '20240229', 5)"),
            QStringLiteral("INSERT INTO GRLACOTA (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA) VALUES ('US$  ', '20240331', 6)"),
            QStringLiteral("INSERT INTO Banco (CodigoEmp, Codigo, Nome, MOEDA) VALUES ('01', '001', 'Banco', 'R$   ')"),
            QStringLiteral("INSERT INTO Banco (CodigoEmp, Codigo, Nome, MOEDA) VALUES ('02', '001', 'Banco', 'R$   ')"),
            QStringLiteral("INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_NOME_ABREV) VALUES ('F', ")
                + q(padCode(QStringLiteral("C1"), 14)) + QStringLiteral(", 'FORNECEDOR')")};
}

} // namespace

QStringList expenseDocumentRows(const QString &emp, const QString &number, const QString &currency, const QString &app,
                                const QString &category, const QString &settled, const QString &valor, const QString &desconto,
                                const QString &acrescimo)
{
    return expenseDocument(emp, number, currency, app, category, settled, valor, desconto, acrescimo);
}

QStringList revenueDocumentRows(const QString &emp, const QString &number, const QString &currency, const QString &app,
                                const QString &category, const QString &settled, const QString &valor, const QString &desconto,
                                const QString &acrescimo)
{
    return revenueDocument(emp, number, currency, app, category, settled, valor, desconto, acrescimo);
}

// Padded to 15 characters, the width used for user codes throughout these fixtures.
QString fixtureUser() { return padCode(QStringLiteral("TESTE"), 15); }
QString fixturePassword() { return QStringLiteral("TESTE26"); }

void setUpFixtureSession(TestSession &ts)
{
    // The context matches basics(): the fixture user, company 01 and R$ padded to 5.
    SessionContext &s = ts.context();
    s.matricula = fixtureUser();
    s.codigoEmp = QStringLiteral("01");
    s.moedaPadrao = QStringLiteral("R$   ");
    s.empresaNome = QStringLiteral("Alfa Indústria Ltda");
    s.empresaNomeAbrev = QStringLiteral("ALFA");
}

bool openResultsFixture(TestSession &ts)
{
    // The context is set only after the rows were written.
    if (!ts.ok() || !buildResultsFixture(ts.database()))
        return false;
    setUpFixtureSession(ts);
    return true;
}

bool buildResultsFixture(TestDatabase &tdb)
{
    QStringList s = basics();
    // Net 95 in March (last second of the base date), 50 in October (first second), one second too early.
    s << expenseDocument("01", "P1", "R$", "A1", "01", "2024-03-31 23:59:59", "100", "10", "5");
    s << expenseDocument("01", "P2", "R$", "A1", "01", "2023-10-01 00:00:00", "50", "0", "0");
    // P3 is the one second too early, so its 1000 lies outside the period.
    s << expenseDocument("01", "P3", "R$", "A1", "01", "2023-09-30 23:59:59", "1000", "0", "0");
    // P4 and P5 share application A2, category 02 and day but sit in companies 01 and 02. P6 is in
    // company 03, which basics() gives no Empresa row.
    s << expenseDocument("01", "P4", "R$", "A2", "02", "2024-02-15 10:00:00", "9", "0", "0");
    s << expenseDocument("02", "P5", "R$", "A2", "02", "2024-02-15 10:00:00", "7", "0", "0");
    s << expenseDocument("03", "P6", "R$", "A2", "02", "2024-02-15 10:00:00", "1000", "0", "0");
    // P7 is in US$, dated between the two quote dates that basics() inserts.
    s << expenseDocument("01", "P7", "US$", "A1", "01", "2024-03-10 08:00:00", "2", "0", "0");
    s << revenueDocument("01", "R1", "R$", "A1", "01", "2024-03-16 12:00:00", "30", "0", "0");
    // Bank results go to BANCORATP on 2024-01-20 and to BANCORATR on 2023-12-05.
    s << bankResult(QStringLiteral("BANCORATP"), "01", "B1", "A1", "01", "2024-01-20 00:00:00", "40");
    s << bankResult(QStringLiteral("BANCORATR"), "01", "B2", "A2", "02", "2023-12-05 00:00:00", "20");
    return tdb.exec(s);
}

bool buildRandomResults(TestDatabase &tdb, quint64 seed, int documents)
{
    // The same seed yields the same rows on every run.
    SeededRandom r(seed);
    QStringList s = basics();
    for (int i = 0; i < documents; ++i) {
        // When percent(80) holds the document goes to company 01, otherwise to 02.
        const QString emp = r.percent(80) ? QStringLiteral("01") : QStringLiteral("02");
        // Zero-padded to two digits, so 7 gives AP07; categories likewise run from 01 to 05.
        const QString app = QStringLiteral("AP%1").arg(r.between(1, 12), 2, 10, QLatin1Char('0'));
        const QString cat = QStringLiteral("%1").arg(r.between(1, 5), 2, 10, QLatin1Char('0'));
        // An offset of 240 days lands on 2024-04-28, counting 29 days for February 2024.
        const QDate day = QDate(2023, 9, 1).addDays(r.between(0, 240));
        const QString when = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00:00");
        const int whole = r.between(1, 500000);
        const int cents = r.between(10, 99);
        // cents is drawn from 10 to 99, so it always has two digits: 1234 and 56 give 1234.56.
        const QString value = QString::number(whole) + QStringLiteral(".") + QString::number(cents);
        const QString currency = r.percent(10) ? QStringLiteral("US$") : QStringLiteral("R$");
        // Using the loop index as the number keeps each document's key distinct.
        const QString number = QString::number(i);
        // Four kinds of row: an expense with discount 1.5 and surcharge 0.25, a revenue with 0 and
        // 2, or a bank row in either table.
        switch (r.between(0, 3)) {
        case 0: s << expenseDocument(emp, number, currency, app, cat, when, value, QStringLiteral("1.5"), QStringLiteral("0.25")); break;
        case 1: s << revenueDocument(emp, number, currency, app, cat, when, value, QStringLiteral("0"), QStringLiteral("2")); break;
        case 2: s << bankResult(QStringLiteral("BANCORATP"), emp, number, app, cat, when, value); break;
        default: s << bankResult(QStringLiteral("BANCORATR"), emp, number, app, cat, when, value); break;
        }
    }
    return tdb.exec(s);
}

} // namespace gtr::test
