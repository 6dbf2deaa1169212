/*
 * Checks the grid exporter, which turns rows of aligned cells with column widths in twips into
 * text lines and writes them to disk. Lines are either joined by a delimiter or padded to fixed
 * widths. Two helper grids model screens: monthlyGrid, with a zero-width hidden column, and
 * detailedGrid, with grouped month headings. The tests pin the per-screen heading rules, the
 * delimiter check, and the file writer's encoding, line ends and cleanup after a failure. They
 * also check how each user's export folder is stored per company in PARAMIMPINT and read back.
 */
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/SqlText.h"
#include "services/GridExport.h"
#include "services/UserFolders.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QFile>
#include <QTemporaryDir>

using namespace gtr;
using namespace gtr::test;

Q_DECLARE_METATYPE(gtr::ExportSource)

namespace {

// A grid of the monthly results screen: heading row, one application, a hidden sort copy.
ExportGrid monthlyGrid()
{
    ExportGrid g;
    // The third column has an empty heading and width zero; every expected line below ends before
    // it, so a zero-width column is left out of both delimited and fixed-width output.
    g.rows << QVector<ExportCell>{{"Aplicação", AlignLeftCentre}, {"Março/24", AlignRightTop}, {"", AlignLeftCentre}};
    // The code cell holds the delimiter itself and is written unquoted, so 'AÇÃO;1;1.234,56;'
    // reads as three fields though only two columns are visible.
    g.rows << QVector<ExportCell>{{"AÇÃO;1", AlignLeftCentre}, {"1.234,56", AlignRightCentre}, {"1234,56", AlignRightCentre}};
    g.widthsTwips = {1890, 1215, 0};
    return g;
}

// "Detalhado": one month and the total, three columns each.
ExportGrid detailedGrid()
{
    ExportGrid g;
    // Twenty-two columns: column 0 names the application, columns 1 to 18 are six months of three
    // columns each, and 19 to 21 are the total.
    QVector<ExportCell> top(22), second(22), data(22);
    top[0] = {"Aplicação", AlignLeftCentre};
    for (int c = 1; c < 22; ++c) {
        // (c - 1) / 3 + 1 maps columns 1-3 to Mês1, 4-6 to Mês2 and so on up to 16-18 for Mês6;
        // columns 19-21 get Total, so each top heading repeats three times.
        top[c] = {c <= 18 ? QStringLiteral("Mês%1").arg((c - 1) / 3 + 1) : QStringLiteral("Total"), AlignRightTop};
        // The second row cycles through the three names with (c - 1) % 3; column 4, for example,
        // gives index 0, Receita.
        second[c] = {QStringList{"Receita", "Despesa", "Saldo"}.at((c - 1) % 3), AlignRightTop};
        data[c] = {QStringLiteral("%1,00").arg(c), AlignRightCentre};
    }
    data[0] = {"A1", AlignLeftCentre};
    g.rows << top << second << data;
    // 900 twips gives every column a fixed width of 4 + 9 = 13.
    g.widthsTwips = QVector<int>(22, 900);
    return g;
}

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    void delimited_data();
    void delimited();
    void fixedWidth();
    void detailedHeadings();
    void otherScreensRules_data();
    void otherScreensRules();
    void delimiterCheck_data();
    void delimiterCheck();
    void writesCp1252WithCrLf();
    void unwritableFolderLeavesNoFile();
    void userFolders_data() { addBackendRows(); }
    void userFolders();
    void userFolderStatement_data();
    void userFolderStatement();
    void folderOfPath();
};

void TestGridExport::delimited_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accents");
    QTest::addColumn<QStringList>("lines");
    // Only a .csv name, in either case, adds the 'sep=;' first line; neither the empty third
    // heading nor the hidden copy '1234,56' appears in any row.
    QTest::newRow("csv") << "/tmp/x/rel.csv" << false << QStringList{"sep=;", "Aplicação;Março/24;", "AÇÃO;1;1.234,56;"};
    QTest::newRow("upper CSV") << "/tmp/x/REL.CSV" << false << QStringList{"sep=;", "Aplicação;Março/24;", "AÇÃO;1;1.234,56;"};
    QTest::newRow("txt") << "/tmp/x/rel.txt" << false << QStringList{"Aplicação;Março/24;", "AÇÃO;1;1.234,56;"};
    // Month headings (right-aligned headings) keep their accents; data cells lose theirs.
    QTest::newRow("without accents") << "/tmp/x/rel.txt" << true << QStringList{"Aplicacao;Março/24;", "ACAO;1;1.234,56;"};
}

void TestGridExport::delimited()
{
    QFETCH(QString, path);
    QFETCH(bool, accents);
    QFETCH(QStringList, lines);
    ExportOptions o;
    o.delimited = true;
    o.delimiter = QStringLiteral(";");
    o.removeAccents = accents;
    o.source = ExportSource::MonthlyResults;
    // csv and txt rows differ only in the sep line, so the path matters here through its
    // extension.
    QCOMPARE(exportLines(monthlyGrid(), o, path), lines);
}

void TestGridExport::fixedWidth()
{
    ExportOptions o;
    o.source = ExportSource::MonthlyResults;
    // No "sep=" line whatever the name; w = 4 + twips / 100: 22 for 1890, 16 for 1215.
    const QStringList lines = exportLines(monthlyGrid(), o, QStringLiteral("/tmp/a.csv"));
    QCOMPARE(lines.size(), 2);
    // 'Aplicação' is 9 characters, padded with 13 blanks to 22; the right heading 'Março/24' is 8
    // characters, pushed right by 8 blanks to fill 16.
    QCOMPARE(lines.at(0), QStringLiteral("Aplicação") + QString(13, ' ') + QString(8, ' ') + QStringLiteral("Março/24"));
    // 'AÇÃO;1' (6) + 16 blanks = 22, then 8 blanks + '1.234,56' (8) = 16; the zero-width third
    // column adds nothing, not even padding.
    QCOMPARE(lines.at(1), QStringLiteral("AÇÃO;1") + QString(16, ' ') + QString(8, ' ') + QStringLiteral("1.234,56"));

    // The two worked examples: a right heading of 12 characters in 1215 twips and a left code
    // of 3 characters in 1890 twips.
    ExportGrid g;
    g.rows << QVector<ExportCell>{{"ABC", AlignLeftCentre}, {"Perc. Rateio", AlignRightTop}};
    g.widthsTwips = {1890, 1215};
    const QStringList other = exportLines(g, ExportOptions{});
    // 'ABC' (3) + 19 blanks = 22; 'Perc. Rateio' (12) right-aligned in 16 leaves 4 blanks in
    // front.
    QCOMPARE(other.at(0), QStringLiteral("ABC") + QString(19, ' ') + QStringLiteral("    Perc. Rateio"));
}

void TestGridExport::detailedHeadings()
{
    ExportOptions o;
    o.delimited = true;
    o.delimiter = QStringLiteral(";");
    o.source = ExportSource::MonthlyResultsDetailed;
    const QStringList lines = exportLines(detailedGrid(), o);
    // In the detailed screen the top row collapses each run of repeated headings to one field:
    // Aplicação, six months and Total make 8 fields, each followed by the delimiter.
    QCOMPARE(lines.at(0).count(';'), 8);
    QCOMPARE(lines.at(0), QStringLiteral("Aplicação;Mês1;Mês2;Mês3;Mês4;Mês5;Mês6;Total;"));
    // The lower rows keep all 22 columns, one delimiter per column.
    QCOMPARE(lines.at(1).count(';'), 22);
    QCOMPARE(lines.at(2).count(';'), 22);
    // Fixed width: a right heading of the first row gets seven blanks before its field.
    o.delimited = false;
    const QStringList fixed = exportLines(detailedGrid(), o);
    // 'Aplicação' (9) + 4 blanks fills 13; after the seven extra blanks, 'Mês1' (4) is
    // right-aligned in 13 behind 9 blanks.
    QVERIFY(fixed.at(0).startsWith(QStringLiteral("Aplicação    ") + QString(7, ' ') + QString(9, ' ') + QStringLiteral("Mês1")));
}

void TestGridExport::otherScreensRules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("field");
    const QString pad4 = QString(4, ' ');
    // w = 4 + 600 / 100 = 10
    QTest::newRow("alignment 1 before the named headings") << 0 << 2 << "Saldo" << 1 << "Saldo     ";
    // With this alignment value 'Receitas' is right-aligned, while 'Valor', or 'Nome' past column
    // 3, stays left.
    QTest::newRow("heading Receitas right") << 0 << 1 << "Receitas" << 7 << "  Receitas";
    QTest::newRow("heading other right-top") << 0 << 1 << "Valor" << 6 << "     Valor";
    QTest::newRow("heading other left") << 0 << 1 << "Valor" << 7 << "Valor     ";
    QTest::newRow("heading Nome after column 3") << 0 << 5 << "Nome" << 7 << "Nome      ";
    // A centred text longer than the field keeps one leading blank and is cut to the remaining 9
    // characters: 'Ult. Atual.' (11) becomes ' Ult. Atua'. The 10-character date in a data row is
    // cut the same way.
    QTest::newRow("heading centred") << 0 << 5 << "Ult. Atual." << 4 << " Ult. Atua";
    QTest::newRow("heading right") << 0 << 5 << "Perc." << 6 << "     Perc.";
    QTest::newRow("data centred") << 1 << 5 << "01/02/2024" << 4 << " 01/02/202";
    // A right-aligned value wider than the field keeps its last 10 characters, dropping '12.' from
    // the 13-character text.
    QTest::newRow("data long right") << 1 << 1 << "12.345.678,90" << 7 << "345.678,90";
}

void TestGridExport::otherScreensRules()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QString, field);
    ExportGrid g;
    // Builds every row up to the one under test, each with column + 1 default cells, so the cell
    // really sits in the heading row (row 0) or a data row.
    for (int r = 0; r <= row; ++r)
        g.rows << QVector<ExportCell>(column + 1);
    g.rows[row][column] = {text, alignment};
    // Every other column has width zero and drops out, so the exported line is exactly the tested
    // field.
    g.widthsTwips = QVector<int>(column + 1, 0);
    g.widthsTwips[column] = 600;
    QCOMPARE(exportLines(g, ExportOptions{}).at(row), field);
}

void TestGridExport::delimiterCheck_data()
{
    QTest::addColumn<bool>("delimited");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("message");
    // An empty message means accepted; when the export is not delimited, even an empty delimiter
    // passes.
    QTest::newRow("not delimited") << false << ""
                                   << "";
    QTest::newRow("semicolon") << true << ";"
                               << "";
    // A delimiter of only blanks is refused just like an empty one.
    QTest::newRow("blank") << true << " "
                           << "Simbolo delimitador deverá ser informado";
    QTest::newRow("empty") << true << ""
                           << "Simbolo delimitador deverá ser informado";
}

void TestGridExport::delimiterCheck()
{
    QFETCH(bool, delimited);
    QFETCH(QString, delimiter);
    QFETCH(QString, message);
    QCOMPARE(checkDelimiter(delimited, delimiter), message);
}

void TestGridExport::writesCp1252WithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rel.txt"));
    // A longer file already sits at the path; comparing the whole content afterwards shows it is
    // replaced, with no tail of the old text left.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and longer file that gets replaced\r\n");
    old.close();
    QVERIFY(writeExportFile(path, {QStringLiteral("Março;"), QStringLiteral("A1;")}).ok);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes are the single-byte CP1252 form of the text with CR LF after every line,
    // the last one included.
    QCOMPARE(f.readAll(), QByteArray("Mar\xe7o;\r\nA1;\r\n"));
}

void TestGridExport::unwritableFolderLeavesNoFile()
{
    // A folder that cannot take the file (a plain file stands where the folder should be):
    // refused whatever the user's rights, and nothing is left behind.
    QTemporaryDir dir;
    // A plain file named dados takes the folder's place, so the target's parent cannot be a
    // folder.
    const QString notAFolder = dir.filePath(QStringLiteral("dados"));
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const ExportWrite w = writeExportFile(notAFolder + QStringLiteral("/rel.csv"), {QStringLiteral("x;")});
    QVERIFY(!w.ok);
    QCOMPARE(w.message, QStringLiteral("Diretorio selecionado não possui permissão de gravação"));
    // Listing hidden files too would catch any temporary or partial file; only the plain file may
    // remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dados")});
}

void TestGridExport::userFolders()
{
    QFETCH(QString, backend);
    TestSession ts(backend);
    QVERIFY2(ts.ok(), qPrintable(ts.error()));
    TestDatabase &tdb = ts.database();
    ts.context().codigoEmp = QStringLiteral("01");
    // User codes are stored padded to 15 characters.
    const QString user = padCode(QStringLiteral("TESTE"), 15);
    // With no row saved yet, the folder read back is an empty string.
    QCOMPARE(GetUserFolder(ts, user, exportFolderOption()), QString());
    // The apostrophe in the path must survive the statement SaveUserFolder builds.
    QVERIFY(SaveUserFolder(ts, user, exportFolderOption(), QStringLiteral("/home/o'neil/first")));
    const QString longFolder = QStringLiteral("/") + QString(200, 'x');
    QVERIFY(SaveUserFolder(ts, user, exportFolderOption(), longFolder));
    // Saving twice for the same user and option keeps a single row, so the second save updates it.
    QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMIMPINT")), QStringLiteral("1"));
    // A 200-character folder is kept only to its first 150 characters.
    QCOMPARE(GetUserFolder(ts, user, exportFolderOption()), longFolder.left(150));
    QVERIFY(SaveUserFolder(ts, user, exportFolderOption(), QStringLiteral("/home/o'neil")));
    // trimmed() because the stored value may come back padded with blanks.
    QCOMPARE(GetUserFolder(ts, user, exportFolderOption()).trimmed(), QStringLiteral("/home/o'neil"));
    // Each company keeps its own folder: another company's session finds none.
    ts.context().codigoEmp = QStringLiteral("02");
    QCOMPARE(GetUserFolder(ts, user, exportFolderOption()), QString());
    // None of these calls put a message on the prompter.
    QCOMPARE(ts.prompter().texts(), QStringList());
}

void TestGridExport::userFolderStatement_data()
{
    QTest::addColumn<QString>("serverType");
    QTest::addColumn<QString>("stored");
    // Only the dialect that reads a backslash in a literal as an escape gets them doubled.
    for (const Dialect *dialect : Dialect::all())
        QTest::newRow(qPrintable(dialect->name()))
            << dialect->name() << (dialect->name() == QLatin1String("SYBASEANY") ? "C:\\\\dados\\\\rel" : "C:\\dados\\rel");
}

void TestGridExport::userFolderStatement()
{
    QFETCH(QString, serverType);
    QFETCH(QString, stored);
    // The blank after the stored value in the expected prefix marks where the path ends inside the
    // literal; the rest of the statement is not pinned.
    const QString update = saveUserFolderSql(Dialect::forServerType(serverType), QStringLiteral("01"), QStringLiteral("U"),
                                             QStringLiteral("OPT"), QStringLiteral("C:\\dados\\rel"), true);
    QVERIFY2(update.startsWith(QStringLiteral("UPDATE PARAMIMPINT SET LOCALANEXO = '") + stored + QLatin1Char(' ')), qPrintable(update));
}

void TestGridExport::folderOfPath()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rel.csv"));
    // For a file in an existing folder, FolderOfPath gives that folder exactly as QTemporaryDir
    // reports it.
    QCOMPARE(FolderOfPath(file), dir.path());
    QVERIFY(!IsFolderMissing(file));
    const QString missing = dir.filePath(QStringLiteral("none/rel.csv"));
    QVERIFY(IsFolderMissing(missing));
    // For a missing folder, FolderOfPath does not return that missing folder.
    QVERIFY(FolderOfPath(missing) != dir.filePath(QStringLiteral("none")));
    // A bare file name with no folder part counts as a missing folder.
    QVERIFY(IsFolderMissing(QStringLiteral("rel.csv")));
}

GTR_TEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
