/*
 * Checks, with no database, the SQL text that the mail statement builders produce and the checks
 * on the draft and consult forms. Each slot with a _data partner runs once per row. Rows carry a
 * dialect name, which Dialect::forServerType turns into the dialect under test. A statement is
 * compared either whole, with each fixed-width value spelled out through leftJustified or blanks,
 * or piece by piece against lists of substrings that must or must not appear. Consult statements
 * first go through withoutAccentFold, so their pieces can be written as plain UPPER(column) calls;
 * accentFold checks the fold itself on the raw text.
 */
#include "mail/MailConsult.h"
#include "mail/MailStatements.h"
#include "common/SessionContext.h"
#include "TestMain.h"

#include <QHash>
#include <QRegularExpression>

using namespace gtr;

namespace {

// Spells out the blank padding of fixed-width columns in expected SQL; e.g. blanks(9) brings a
// 6-character code to the 15-character matricula width.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The statement with the accent fold of our dialects taken out ("UPPER(REPLACE(...(X,'á','Á')...))"
// read as "UPPER(X)"), for the checks of its other pieces.
QString withoutAccentFold(QString sql)
{
    // Matches the tail of one REPLACE call whose arguments are single characters, such as
    // ,'á','Á'). Removing every REPLACE( and then every such tail collapses any depth of nesting:
    // UPPER(REPLACE(REPLACE(X,'á','Á'),'ç','Ç')) loses REPLACE( twice, then both tails, leaving
    // UPPER(X). The pattern is static, so it is compiled once for all calls.
    static const QRegularExpression replacement(QStringLiteral(",'[^']','[^']'\\)"));
    sql.remove(QStringLiteral("REPLACE("));
    sql.remove(replacement);
    return sql;
}

// A row that exercises each rule of the insert statement. It has a sender name with one
// apostrophe, which is doubled in the literal, and empty copiaEsc and anexo2, which are written as
// blanks at their widths. Its two-line mensagem is written unpadded, and its attachment path holds
// backslashes, which are doubled only for one dialect. The per-dialect literals in
// insertStatement_data spell this sentAt.
MailRow sampleRow()
{
    MailRow row;
    row.de = QStringLiteral("ana@x.example");
    row.deNome = QStringLiteral("Ana D'Ávila");
    row.para = QStringLiteral("bia@x.example");
    row.copiaEsc = QString();
    row.copia = QStringLiteral("cid@x.example");
    row.assunto = QStringLiteral("Fechamento");
    row.mensagem = QStringLiteral("Linha 1\nLinha 2");
    row.anexo1 = QStringLiteral("\"C:\\dados\\rel.txt\"");
    row.anexo2 = QString();
    row.sentAt = QDateTime(QDate(2026, 12, 13), QTime(9, 41));
    return row;
}

} // namespace

// Each private slot is a Qt Test function; a slot named with _data fills the table of rows that
// its namesake runs over.
class TestMailStatements : public QObject {
    Q_OBJECT
private slots:
    void senderStatement();
    void insertStatement_data();
    void insertStatement();
    void draftChecks_data();
    void draftChecks();
    void comCopia_data();
    void comCopia();
    void appendAddress_data();
    void appendAddress();
    void consultStatement_data();
    void consultStatement();
    void accentFold_data();
    void accentFold();
    void consultChecks_data();
    void consultChecks();
    void bodyStatement_data();
    void bodyStatement();
    void attachmentCell_data();
    void attachmentCell();
};

// The matricula is padded with blanks to 15 characters, or cut to 15. All three statements are
// compared whole, including their trailing blank.
void TestMailStatements::senderStatement()
{
    QCOMPARE(senderSql(QStringLiteral("DEMO")),
             QStringLiteral("SELECT * FROM GRLAMATR WHERE AMATR_MATRICULA = 'DEMO           ' ORDER BY AMATR_MATRICULA "));
    // A code longer than the column is cut; a code read with an apostrophe cannot end the literal.
    QCOMPARE(senderSql(QStringLiteral("ABCDEFGHIJKLMNOPQ")),
             QStringLiteral("SELECT * FROM GRLAMATR WHERE AMATR_MATRICULA = 'ABCDEFGHIJKLMNO' ORDER BY AMATR_MATRICULA "));
    // Padding is counted on the code as typed, before the apostrophe is doubled. O'HARA has 6
    // characters and gets 9 blanks to reach 15; only then does it become O''HARA, so the literal
    // holds 16 characters.
    QVERIFY(senderSql(QStringLiteral("O'HARA")).contains(QStringLiteral("'O''HARA") + blanks(9) + QStringLiteral("'")));
    QCOMPARE(userAddressSql(QStringLiteral("DEMO")),
             QStringLiteral("SELECT AMATR_EMAIL FROM GRLAMATR WHERE AMATR_MATRICULA = 'DEMO           ' ORDER BY AMATR_MATRICULA "));
    // The address book leaves out each row whose AMATR_EMAIL equals a literal of 50 blanks, which
    // is an empty address padded to the column width.
    QCOMPARE(addressBookSql(),
             QStringLiteral(" SELECT AMATR_NOME, AMATR_EMAIL FROM GRLAMATR  WHERE  AMATR_EMAIL  <> '") + blanks(50) + QStringLiteral("' "));
}

// Adds one row for each dialect in Dialect::all. Each row holds the date literal that dialect must
// write for sampleRow's sentAt, and the attachment text as it must appear.
void TestMailStatements::insertStatement_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("attachment");
    const QHash<QString, QString> dates = {
        {"SQLITE", "'2026-12-13 09:41:00'"},
        {"POSTGRESQL", "TIMESTAMP '2026-12-13 09:41:00'"},
        {"SQLSERVER", "'2026/12/13 09:41:00'"},
        {"SYBASESRV", "'2026/12/13 09:41:00'"},
        {"SYBASEANY", "DATETIME ('2026/12/13 09:41:00')"},
        {"ORACLE", "TO_DATE('13122026 094100','DDMMYYYY HH24MISS')"},
        {"SQLBASE", ""}, // the suite has no date-time literal there
    };
    // The rows are built from Dialect::all, not from the hash, so a dialect with no date entry
    // fails here through QVERIFY2.
    for (const Dialect *dialect : Dialect::all()) {
        const QString name = dialect->name();
        QVERIFY2(dates.contains(name), qPrintable(name + QStringLiteral(" needs its row here")));
        // The one dialect that reads a backslash as an escape gets them doubled.
        const QString attachment = name == QLatin1String("SYBASEANY") ? "\"C:\\\\dados\\\\rel.txt\"" : "\"C:\\dados\\rel.txt\"";
        QTest::newRow(qPrintable(name)) << name << dates.value(name) << attachment;
    }
}

void TestMailStatements::insertStatement()
{
    QFETCH(QString, serverType);
    QFETCH(QString, date);
    QFETCH(QString, attachment);
    // The expected statement has one value per listed column. The widths are DE 50, DENOME 40,
    // PARA 250, PARANOME 40, COPIAESC 250, COPIA 250, ASSUNTO 80, ANEXO1 and ANEXO2 150, and
    // Documento and NUMERO 10. The date is inserted as the dialect's own literal, MENSAGEM is not
    // padded, and DATAEFE is NULL. The name's 11 characters are padded to 40 before its apostrophe
    // is doubled, hence leftJustified(41) on the doubled text.
    const QString expected = QStringLiteral("INSERT INTO GRLAEVML(  DE, DENOME, PARA, PARANOME, DATAENVIO, COPIAESC, COPIA, ASSUNTO, "
                                            "MENSAGEM, ANEXO1, ANEXO2, Documento, NUMERO, DATAEFE) VALUES ( ")
        + QStringLiteral(" '") + QStringLiteral("ana@x.example").leftJustified(50) + QStringLiteral("', ") + QStringLiteral(" '")
        + QStringLiteral("Ana D''Ávila").leftJustified(41) + QStringLiteral("', ") + QStringLiteral(" '")
        + QStringLiteral("bia@x.example").leftJustified(250) + QStringLiteral("', ") + QStringLiteral(" '") + blanks(40)
        + QStringLiteral("', ") + QStringLiteral("  ") + date + QStringLiteral(", ") + QStringLiteral(" '") + blanks(250)
        + QStringLiteral("', ") + QStringLiteral(" '") + QStringLiteral("cid@x.example").leftJustified(250) + QStringLiteral("', ")
        + QStringLiteral(" '") + QStringLiteral("Fechamento").leftJustified(80) + QStringLiteral("', ")
        + QStringLiteral(" 'Linha 1\nLinha 2', ") + QStringLiteral(" '") + attachment.leftJustified(150) + QStringLiteral("', ")
        + QStringLiteral(" '") + blanks(150) + QStringLiteral("', ") + QStringLiteral(" '") + blanks(10) + QStringLiteral("', ")
        + QStringLiteral(" '") + blanks(10) + QStringLiteral("', ") + QStringLiteral(" NULL )");
    QCOMPARE(insertMailSql(sampleRow(), Dialect::forServerType(serverType)), expected);
}

// Each row gives a draft with its expected message and focused field; an empty message means the
// draft passes with focus None.
void TestMailStatements::draftChecks_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("cco");
    QTest::addColumn<QString>("assunto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // A Para of two blanks and a Cco of one blank count as empty, so no recipient is left.
    QTest::newRow("no recipient") << "  "
                                  << ""
                                  << " "
                                  << "A"
                                  << "M"
                                  << "E-mail para envio inválido, favor informar alguma das opções (Para,Cc,Copia Oculta)"
                                  << int(MailField::Para);
    // A subject made only of apostrophes is refused like an empty one; draftChecks also expects
    // the returned draft's assunto to be empty.
    QTest::newRow("subject of apostrophes") << "a@x"
                                            << ""
                                            << ""
                                            << "'''"
                                            << "M"
                                            << "Assunto inválido." << int(MailField::Assunto);
    // A message of blanks and a newline counts as empty.
    QTest::newRow("blank message") << "a@x"
                                   << ""
                                   << ""
                                   << "A"
                                   << "  \n"
                                   << "Mensagem inválida" << int(MailField::Mensagem);
    // Cco alone is enough for a draft to pass.
    QTest::newRow("only Cco") << ""
                              << ""
                              << "c@x"
                              << "A"
                              << "M"
                              << "" << int(MailField::None);
    // The recipients are checked before the subject.
    QTest::newRow("all blank") << ""
                               << ""
                               << ""
                               << ""
                               << ""
                               << "E-mail para envio inválido, favor informar alguma das opções (Para,Cc,Copia Oculta)"
                               << int(MailField::Para);
}

// Runs checkMailDraft with a sender address and compares its message, ok and focus.
void TestMailStatements::draftChecks()
{
    QFETCH(QString, para);
    QFETCH(QString, cc);
    QFETCH(QString, cco);
    QFETCH(QString, assunto);
    QFETCH(QString, mensagem);
    QFETCH(QString, message);
    QFETCH(int, focus);
    MailDraft d;
    d.para = para;
    d.cc = cc;
    d.cco = cco;
    d.assunto = assunto;
    d.mensagem = mensagem;
    const MailDraftCheck check = checkMailDraft(d, QStringLiteral("eu@x"));
    QCOMPARE(check.message, message);
    QCOMPARE(check.ok, message.isEmpty());
    QCOMPARE(int(check.focus), focus);
    // A passing draft comes back with para and assunto padded to their column widths, 250 and 80.
    // A refused subject comes back empty.
    if (check.ok) {
        QCOMPARE(check.draft.para.size(), 250);
        QCOMPARE(check.draft.assunto.size(), 80);
    } else if (check.focus == MailField::Assunto) {
        QCOMPARE(check.draft.assunto, QString());
    }
}

// With comCopia set, the sender's address is appended to Cc after a semicolon, and the result must
// fit the 250-character COPIA column. The sender here has 12 characters once trimmed, so 237 + 1 +
// 12 = 250 fits exactly, while 240 + 1 + 12 = 253 does not.
void TestMailStatements::comCopia_data()
{
    QTest::addColumn<QString>("cc");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("without Cc") << "" << true << "eu@x.example";
    // The trailing blank on the typed Cc is dropped before the join.
    QTest::newRow("with Cc") << "a@x;b@x " << true << "a@x;b@x;eu@x.example";
    QTest::newRow("fits exactly") << QString(237, QLatin1Char('c')) << true << QString(237, QLatin1Char('c')) + ";eu@x.example";
    // 240 characters and the sender's address would be cut: refused instead.
    QTest::newRow("too long") << QString(240, QLatin1Char('c')) << false << QString();
}

// The stored Cc is compared padded as a whole to 250. A refused draft focuses the CC field, and
// its message names the 250 limit.
void TestMailStatements::comCopia()
{
    QFETCH(QString, cc);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    MailDraft d;
    d.para = QStringLiteral("p@x");
    d.cc = cc;
    d.assunto = QStringLiteral("A");
    d.mensagem = QStringLiteral("M");
    d.comCopia = true;
    // The sender address arrives with trailing blanks, as if read from a padded column; the stored
    // Cc shows it trimmed.
    const MailDraftCheck check = checkMailDraft(d, QStringLiteral("eu@x.example                 "));
    QCOMPARE(check.ok, ok);
    if (ok) {
        QCOMPARE(check.draft.cc, stored.leftJustified(250));
    } else {
        QCOMPARE(int(check.focus), int(MailField::CC));
        QVERIFY(check.message.contains(QStringLiteral("250")));
    }
}

// appendAddress returns the trimmed address alone when the field is empty or blank. Otherwise it
// joins the two with a semicolon and keeps duplicates.
void TestMailStatements::appendAddress_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << ""
                           << "a@x   "
                           << "a@x";
    QTest::newRow("blank") << "   "
                           << "a@x"
                           << "a@x";
    QTest::newRow("append") << "a@x"
                            << "b@x"
                            << "a@x;b@x";
    QTest::newRow("twice") << "a@x"
                           << "a@x"
                           << "a@x;a@x";
}

void TestMailStatements::appendAddress()
{
    QFETCH(QString, field);
    QFETCH(QString, address);
    QFETCH(QString, result);
    QCOMPARE(gtr::appendAddress(field, address), result);
}

// Each row builds a consult statement and lists substrings that must appear and substrings that
// must not. period holds DDMMYYYY dates and HHMM times. The patterns are matched with LIKE after
// upper-casing. e is the user's address upper-cased and padded to 50, the form that DE is compared
// against.
void TestMailStatements::consultStatement_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<bool>("enviadas");
    QTest::addColumn<bool>("recebidas");
    QTest::addColumn<QStringList>("period");   // inicial, horaInicio, final, horaFinal
    QTest::addColumn<QStringList>("patterns"); // assunto, mensagem, de, para
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString e = QStringLiteral("DEMO@X.EXAMPLE").leftJustified(50);
    const QStringList none{"", "", "", ""};
    // With both kinds and no filters, the statement holds both DATAEFE states with their EFE and
    // ENV tags and the PARA or COPIAESC match on the user. No date bound and no catch-all LIKE '%'
    // is written.
    QTest::newRow("both kinds, nothing else") << "SQLITE" << true << true << none << none
                                              << QStringList{" WHERE  UPPER(DE)  = '" + e + "' ",
                                                             "  AND   DATAEFE IS NOT NULL ",
                                                             "  AND   DATAEFE IS NULL ",
                                                             " 'EFE'     AS chave4, ",
                                                             " 'ENV'     AS chave4, ",
                                                             " WHERE (UPPER(PARA)  LIKE 'DEMO@X.EXAMPLE%' ",
                                                             "  OR    UPPER(COPIAESC) LIKE '%DEMO@X.EXAMPLE') ",
                                                             " ORDER BY 4 DESC "}
                                              << QStringList{"DATAEFE >=", "DATAENVIO >=", "LIKE '%'"};
    // On SQLSERVER the recipients pattern is applied without RTRIM. It appears both as a PARA-only
    // condition and as a condition on PARA, COPIA or COPIAESC, and with received mail off no RE
    // branch is written.
    QTest::newRow("sent only, recipients pattern") << "SQLSERVER" << true << false << none << QStringList{"", "", "", "bia%"}
                                                   << QStringList{" AND  UPPER(PARA)  LIKE 'BIA%' ",
                                                                  " AND ( UPPER(PARA)     LIKE 'BIA%'   OR   UPPER(COPIA)    LIKE 'BIA%'   "
                                                                  "OR   UPPER(COPIAESC) LIKE 'BIA%') "}
                                                   << QStringList{"'RE' AS PARAM", "RTRIM"};
    // Where the values are blank-padded in VARCHAR columns, the patterns see them trimmed.
    QTest::newRow("padded values, recipients pattern")
        << "SQLITE" << true << false << none << QStringList{"", "", "", "bia%"}
        << QStringList{" AND  UPPER(RTRIM(PARA))  LIKE 'BIA%' ",
                       " AND ( UPPER(RTRIM(PARA))     LIKE 'BIA%'   OR   UPPER(RTRIM(COPIA))    "
                       "LIKE 'BIA%'   OR   UPPER(RTRIM(COPIAESC)) LIKE 'BIA%') "}
        << QStringList{"'RE' AS PARAM"};
    // Received only, on POSTGRESQL: the branch is tagged RE. The sender, subject and message
    // patterns are each upper-cased and applied to the trimmed column. Neither a sent branch nor
    // UNION ALL is written.
    QTest::newRow("received only, sender and text")
        << "POSTGRESQL" << false << true << none << QStringList{"fecha%", "%lucro%", "ana%", ""}
        << QStringList{" SELECT  'RE' AS PARAM,", " AND  UPPER(RTRIM(DE))  LIKE 'ANA%' ", " AND  UPPER(RTRIM(ASSUNTO))  LIKE 'FECHA%' ",
                       " AND  UPPER(RTRIM(MENSAGEM))  LIKE '%LUCRO%' "}
        << QStringList{"'EN'", "UNION ALL"};
    // A start time gets seconds 00 and an end time seconds 59, so 0830 to 1745 becomes 08:30:00 to
    // 17:45:59. With both kinds, the same bounds are written for DATAEFE and for DATAENVIO.
    QTest::newRow("period with times")
        << "POSTGRESQL" << true << true << QStringList{"01122026", "0830", "13122026", "1745"} << none
        << QStringList{"  AND  DATAEFE >= TIMESTAMP '2026-12-01 08:30:00'   AND  DATAEFE <= TIMESTAMP '2026-12-13 17:45:59' ",
                       "  AND  DATAENVIO >= TIMESTAMP '2026-12-01 08:30:00'   AND  DATAENVIO <= TIMESTAMP '2026-12-13 17:45:59' "}
        << QStringList{};
    // Without times, a day runs from 00:00:00 to 23:59:59. With received mail alone, only DATAEFE
    // is bounded.
    QTest::newRow("period without times") << "SQLITE" << false << true << QStringList{"01122026", "", "13122026", ""} << none
                                          << QStringList{"  AND  DATAEFE >= '2026-12-01 00:00:00'   AND  DATAEFE <= '2026-12-13 23:59:59' "}
                                          << QStringList{"DATAENVIO >="};
    // With only an end date, just the <= bound is written.
    QTest::newRow("end only") << "SQLITE" << true << false << QStringList{"", "", "13122026", ""} << none
                              << QStringList{"  AND  DATAEFE <= '2026-12-13 23:59:59' "} << QStringList{">="};
    // SYBASEANY writes UCASE wherever the other dialects write UPPER, in equality and in LIKE
    // alike.
    QTest::newRow("SYBASEANY upper-cases with UCASE")
        << "SYBASEANY" << true << true << none << QStringList{"a", "b", "c", "d"}
        << QStringList{" WHERE  UCASE(DE)  = '" + e + "' ", " AND  UCASE(ASSUNTO)  LIKE 'A' ", " WHERE (UCASE(PARA)  LIKE "}
        << QStringList{"UPPER("};
    // Typed patterns are SQL-safe text: an apostrophe cannot end the literal.
    QTest::newRow("apostrophe in a pattern") << "SQLITE" << true << false << none << QStringList{"d'or", "", "", ""}
                                             << QStringList{" AND  UPPER(RTRIM(ASSUNTO))  LIKE 'D OR' "} << QStringList{"D'OR"};
}

// Fills the filters from the row and checks each listed piece against the statement with its
// accent fold removed.
void TestMailStatements::consultStatement()
{
    QFETCH(QString, serverType);
    QFETCH(bool, enviadas);
    QFETCH(bool, recebidas);
    QFETCH(QStringList, period);
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    MailConsultFilters f;
    f.enviadas = enviadas;
    f.recebidas = recebidas;
    f.inicial = period.at(0);
    f.horaInicio = period.at(1);
    f.final = period.at(2);
    f.horaFinal = period.at(3);
    f.assunto = patterns.at(0);
    f.mensagem = patterns.at(1);
    f.de = patterns.at(2);
    f.para = patterns.at(3);
    // The address is padded to 50 as if read from AMATR_EMAIL: 14 characters plus 36 blanks.
    const QString sql =
        withoutAccentFold(mailConsultSql(f, QStringLiteral("demo@x.example") + blanks(36), Dialect::forServerType(serverType)));
    for (const QString &piece : present)
        QVERIFY2(sql.contains(piece), qPrintable(QStringLiteral("missing [%1] in %2").arg(piece, sql)));
    for (const QString &piece : absent)
        QVERIFY2(!sql.contains(piece), qPrintable(QStringLiteral("unexpected [%1] in %2").arg(piece, sql)));
    // Every statement ends with ORDER BY 4 DESC. UNION ALL appears twice with both kinds, once
    // with sent only and not at all with received only.
    QVERIFY(sql.endsWith(QStringLiteral(" ORDER BY 4 DESC ")));
    QCOMPARE(sql.count(QStringLiteral(" UNION ALL ")), enviadas ? (recebidas ? 2 : 1) : 0);
}

// Each row gives a typed subject pattern and the pieces that show how the dialect folds accents on
// each side of LIKE.
void TestMailStatements::accentFold_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // SQLite's UPPER folds ASCII only: the column's accented small letters become capitals first,
    // and the typed text is folded exactly as far (a letter outside the list stays as typed).
    QTest::newRow("SQLITE") << "SQLITE"
                            << "%cálculo ação ñ ü straße%"
                            << QStringList{"UPPER(REPLACE(REPLACE(", "RTRIM(ASSUNTO),'á','Á')",           ",'ç','Ç')",
                                           ",'ñ','Ñ'))  LIKE ",      "LIKE '%CÁLCULO AÇÃO Ñ Ü STRAßE%' ", " WHERE  UPPER(REPLACE(REPLACE("}
                            << QStringList{"UPPER(RTRIM(", "UPPER(DE)"};
    // Full Unicode rules where the server folds by its locale; the column's fold holds under "C".
    QTest::newRow("POSTGRESQL") << "POSTGRESQL"
                                << "%cálculo straße%" << QStringList{"RTRIM(ASSUNTO),'á','Á')", "LIKE '%CÁLCULO STRASSE%' "}
                                << QStringList{"UPPER(RTRIM("};
    // The suite's dialects keep their texts.
    QTest::newRow("SQLSERVER") << "SQLSERVER"
                               << "%cálculo%" << QStringList{" AND  UPPER(ASSUNTO)  LIKE '%CÁLCULO%' "} << QStringList{"REPLACE("};
    // As on SQLSERVER, no REPLACE chain is added.
    QTest::newRow("SYBASEANY") << "SYBASEANY"
                               << "%cálculo%" << QStringList{" AND  UCASE(ASSUNTO)  LIKE '%CÁLCULO%' "} << QStringList{"REPLACE("};
}

// The raw statement is checked here, so the REPLACE chain can be seen. The user address is passed
// unpadded, since only the subject filter is set.
void TestMailStatements::accentFold()
{
    QFETCH(QString, serverType);
    QFETCH(QString, typed);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    MailConsultFilters f;
    f.assunto = typed;
    const QString sql = mailConsultSql(f, QStringLiteral("demo@x.example"), Dialect::forServerType(serverType));
    for (const QString &piece : present)
        QVERIFY2(sql.contains(piece), qPrintable(QStringLiteral("missing [%1] in %2").arg(piece, sql)));
    for (const QString &piece : absent)
        QVERIFY2(!sql.contains(piece), qPrintable(QStringLiteral("unexpected [%1] in %2").arg(piece, sql)));
}

// Each row gives the period fields and kinds with the expected refusal message and focused field;
// an empty message means the filters pass.
void TestMailStatements::consultChecks_data()
{
    QTest::addColumn<QStringList>("period"); // inicial, horaInicio, final, horaFinal
    QTest::addColumn<bool>("enviadas");
    QTest::addColumn<bool>("recebidas");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << true << true << "" << int(MailConsultField::None);
    // A six-digit date passes; consultChecks expects it returned with a four-digit year.
    QTest::newRow("six-digit date") << QStringList{"011226", "", "", ""} << true << true << "" << int(MailConsultField::None);
    // A day that does not exist in its month is refused on Inicial.
    QTest::newRow("invalid date") << QStringList{"31022026", "", "", ""} << true << true << "Data inválida, formato incorreto"
                                  << int(MailConsultField::Inicial);
    QTest::newRow("final before initial") << QStringList{"10122026", "", "09122026", ""} << true << true
                                          << "Data final deve ser maior ou igual a data inicial" << int(MailConsultField::Final);
    // Hour 24 is out of range.
    QTest::newRow("2460") << QStringList{"10122026", "2460", "", ""} << true << true << "Hora inválida. Corrija e tente novamente."
                          << int(MailConsultField::HoraInicio);
    // A time with a colon and single digits is refused.
    QTest::newRow("9:5") << QStringList{"", "", "10122026", "9:5"} << true << true << "Hora inválida. Corrija e tente novamente."
                         << int(MailConsultField::HoraFinal);
    // A three-digit time passes and comes back with a leading zero.
    QTest::newRow("930 padded") << QStringList{"10122026", "930", "", ""} << true << true << "" << int(MailConsultField::None);
    // A time needs the date on its side of the period.
    QTest::newRow("time without date") << QStringList{"", "0830", "", ""} << true << true
                                       << "Para informar a hora deverá ser informada a data. Corrija e tente novamente."
                                       << int(MailConsultField::HoraInicio);
    // A start time after the end time is refused only when both dates are equal, and the focus
    // goes to HoraFinal; the next row shows that different dates allow it.
    QTest::newRow("equal dates, start after end")
        << QStringList{"10122026", "1200", "10122026", "1159"} << true << true
        << "Hora inicial maior que hora final. Corrija e tente novamente." << int(MailConsultField::HoraFinal);
    QTest::newRow("other dates, start after end")
        << QStringList{"09122026", "1200", "10122026", "1159"} << true << true << "" << int(MailConsultField::None);
    // At least one of enviadas and recebidas must be set.
    QTest::newRow("no kind") << QStringList{"", "", "", ""} << false << false << "Pelo menos um status de email deverá ser escolhido"
                             << int(MailConsultField::Kinds);
}

// Besides message, focus and ok, the normalised filters are compared for the two rows whose text
// the check changes.
void TestMailStatements::consultChecks()
{
    QFETCH(QStringList, period);
    QFETCH(bool, enviadas);
    QFETCH(bool, recebidas);
    QFETCH(QString, message);
    QFETCH(int, focus);
    MailConsultFilters f;
    f.inicial = period.at(0);
    f.horaInicio = period.at(1);
    f.final = period.at(2);
    f.horaFinal = period.at(3);
    f.enviadas = enviadas;
    f.recebidas = recebidas;
    const MailConsultCheck check = checkMailConsult(f);
    QCOMPARE(check.message, message);
    QCOMPARE(int(check.focus), focus);
    QCOMPARE(check.ok, message.isEmpty());
    if (QTest::currentDataTag() == QLatin1String("six-digit date"))
        QCOMPARE(check.filters.inicial, QStringLiteral("01122026"));
    if (QTest::currentDataTag() == QLatin1String("930 padded"))
        QCOMPARE(check.filters.horaInicio, QStringLiteral("0930"));
}

// The delivered cell holds 14 digits. The waiting row makes the statement select DATAEFE IS NULL;
// a delivered stamp gives an equality on the timestamp, written as the SQLITE literal.
void TestMailStatements::bodyStatement_data()
{
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<QString>("condition");
    QTest::newRow("waiting") << "00000000000000"
                             << "  AND  DATAEFE IS NULL  AND  PARA ";
    QTest::newRow("delivered") << "21112026110305"
                               << "  AND  DATAEFE   =  '2026-11-21 11:03:05'   AND  PARA ";
}

// Builds a grid row of MailGridColumns empty cells and fills the ones the body lookup reads. Cell
// 11 feeds DE, 12 DENOME, 20 ANEXO1 and 22 the delivery condition. The cells' trailing blanks are
// kept in the literals.
void TestMailStatements::bodyStatement()
{
    QFETCH(QString, delivered);
    QFETCH(QString, condition);
    QStringList row(MailGridColumns);
    row[11] = QStringLiteral("a@x  ");
    row[12] = QStringLiteral("Ana D'Ávila  ");
    row[13] = QStringLiteral("Assunto");
    row[20] = QStringLiteral("\"/tmp/o'brien.txt\"");
    row[22] = delivered;
    const QString sql = messageBodySql(row, Dialect::forServerType(QStringLiteral("SQLITE")));
    QVERIFY(sql.startsWith(QStringLiteral("SELECT MENSAGEM AS OBSERVACAO FROM GRLAEVML  WHERE DE        = 'a@x  '")));
    QVERIFY2(sql.contains(condition), qPrintable(sql));
    // Values read back from the rows are quoted, apostrophes doubled.
    QVERIFY(sql.contains(QStringLiteral("  AND  DENOME    = 'Ana D''Ávila  '")));
    QVERIFY(sql.contains(QStringLiteral("  AND  ANEXO1    = '\"/tmp/o''brien.txt\"'")));
    QCOMPARE(messageBodyCaption(), QStringLiteral("Consulte o corpo da mensagem"));
}

// A quoted cell loses its quotes, a plain cell its trailing blanks, and a blank cell gives an
// empty path.
void TestMailStatements::attachmentCell_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("path");
    QTest::newRow("quoted") << "\"/tmp/a b.txt\""
                            << "/tmp/a b.txt";
    QTest::newRow("plain") << "/tmp/a.txt  "
                           << "/tmp/a.txt";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestMailStatements::attachmentCell()
{
    QFETCH(QString, cell);
    QFETCH(QString, path);
    QCOMPARE(attachmentCellPath(cell), path);
    // quotedAttachment trims a path and wraps it in double quotes, which is the reverse of
    // attachmentCellPath.
    QCOMPARE(quotedAttachment(QStringLiteral("  /tmp/x.txt ")), QStringLiteral("\"/tmp/x.txt\""));
}

GTR_TEST_MAIN(TestMailStatements)
#include "tst_mailstatements.moc"
