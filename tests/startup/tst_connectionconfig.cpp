#include "ConnectionConfig.h"
#include "Cp1252.h"
#include "Prompter.h"
#include "Scrambler.h"
#include "SessionContext.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace gtr;

namespace {
QString scrambled(const QString &v) { return ScrambleText(v, v.size(), 1); }

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestConnectionConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSession(); }
    void items_data();
    void items();
    void userFromConnectString_data();
    void userFromConnectString();
    void writeThenRead_data();
    void writeThenRead();
    void writtenFileLayout();
    void readsIntoSession();
    void emptyFileSaysInvalid();
    void missingFileIsUnreadable();
    void unknownKeysAndLaterRecords();
    void configurationOnlyFileKeepsNoUser();
    void writerRefusesWhatCannotBeReadBack();
};

void TestConnectionConfig::items_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CRLF lines") << "a=1\r\nb=2\r\n" << QStringList{"a=1", "b=2"};
    QTest::newRow("LF lines") << "a=1\nb=2" << QStringList{"a=1", "b=2"};
    QTest::newRow("comma ends an item") << "a=1,b=2\r\n" << QStringList{"a=1", "b=2"};
    QTest::newRow("leading blanks and tabs skipped") << "  \ta=1 \r\n" << QStringList{"a=1 "};
    QTest::newRow("quoted item keeps commas") << "\"a=1,2\"\r\nb=3" << QStringList{"a=1,2", "b=3"};
    QTest::newRow("text after closing quote dropped") << "\"a=1\"xyz,b=2" << QStringList{"a=1", "b=2"};
}

void TestConnectionConfig::items()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(configItems(text), expected);
}

void TestConnectionConfig::userFromConnectString_data()
{
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("user");
    QTest::newRow("user between UID= and ;") << "DSN=x;UID=gerente;PWD=1;" << "gerente";
    QTest::newRow("first UID wins") << "UID=a;UID=b;" << "a";
    QTest::newRow("no semicolon after the name") << "DSN=x;UID=fim" << "fim";
    QTest::newRow("no UID") << "DSN=x;PWD=1;" << "";
}

void TestConnectionConfig::userFromConnectString()
{
    QFETCH(QString, connect);
    QFETCH(QString, user);
    QCOMPARE(gtr::userFromConnectString(connect), user);
}

void TestConnectionConfig::writeThenRead_data()
{
    QTest::addColumn<QString>("connect");
    QTest::newRow("plain") << "DRIVER=SQLite3;Database=/tmp/x.db;UID=gtr;";
    QTest::newRow("trailing blanks survive") << "DSN=base;UID=u;   ";
    QTest::newRow("comma in the value") << "DSN=a,b;UID=u;PWD=x,y;";
    QTest::newRow("accented") << "DSN=Produção;UID=joão;";
}

void TestConnectionConfig::writeThenRead()
{
    QFETCH(QString, connect);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("X.INI"));
    ConnectionConfig in;
    in.serverType = QStringLiteral("SQLSERVER");
    in.connectString = connect;
    in.decimalSeparator = QStringLiteral(",");
    in.rotinasEspecificas = QStringLiteral("rotina 1");
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    ConnectionConfig out;
    QCOMPARE(parseConnectionConfig(path, &out), ConfigReadStatus::Ok);
    QCOMPARE(out.serverType, in.serverType);
    QCOMPARE(out.connectString, in.connectString);
    QCOMPARE(out.decimalSeparator, in.decimalSeparator);
    QCOMPARE(out.rotinasEspecificas, in.rotinasEspecificas);
}

void TestConnectionConfig::writtenFileLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("X.INI"));
    ConnectionConfig in{QStringLiteral("ORACLE"), QStringLiteral("DSN=ora;UID=fin;"), QStringLiteral("."), QString()};
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray expected = toCp1252(QStringLiteral("Servidor de Dados SQL=") + scrambled(QStringLiteral("ORACLE"))
                                         + QStringLiteral("\r\nString de Conexão=") + scrambled(QStringLiteral("DSN=ora;UID=fin;"))
                                         + QStringLiteral("\r\nSeparador Decimal=") + scrambled(QStringLiteral("."))
                                         + QStringLiteral("\r\nRotinas Específicas=\r\n"));
    QCOMPARE(f.readAll(), expected);
}

void TestConnectionConfig::readsIntoSession()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.INI"));
    writeBytes(path, toCp1252(QStringLiteral("Servidor de Dados SQL=") + scrambled(QStringLiteral("SQLITE"))
                              + QStringLiteral("\r\nString de Conexão=") + scrambled(QStringLiteral("DSN=d;UID=ana;PWD=p;"))
                              + QStringLiteral("\r\nSeparador Decimal=") + scrambled(QStringLiteral("."))
                              + QStringLiteral("\r\nRotinas Específicas=") + scrambled(QStringLiteral("R1")) + QStringLiteral("\r\n")));
    ScopedRecordingPrompter recorder;
    QCOMPARE(ReadConnectionConfig(path), ConfigReadStatus::Ok);
    QCOMPARE(session().serverType, QStringLiteral("SQLITE"));
    QCOMPARE(session().connectString, QStringLiteral("DSN=d;UID=ana;PWD=p;"));
    QCOMPARE(session().dbUser, QStringLiteral("ana"));
    QCOMPARE(session().decimalSeparator, QStringLiteral("."));
    QCOMPARE(session().rotinasEspecificas, QStringLiteral("R1"));
    QVERIFY(recorder->entries.isEmpty());
}

void TestConnectionConfig::emptyFileSaysInvalid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.INI"));
    writeBytes(path, QByteArray());
    ScopedRecordingPrompter recorder;
    QCOMPARE(ReadConnectionConfig(path), ConfigReadStatus::Empty);
    QCOMPARE(recorder->texts(), QStringList{QStringLiteral("Arquivo inválido")});
    QVERIFY(session().connectString.isEmpty());
}

void TestConnectionConfig::missingFileIsUnreadable()
{
    ScopedRecordingPrompter recorder;
    QCOMPARE(ReadConnectionConfig(QStringLiteral("/nonexistent/folder/X.INI")), ConfigReadStatus::Unreadable);
    QVERIFY(recorder->entries.isEmpty());
}

void TestConnectionConfig::unknownKeysAndLaterRecords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("K.INI"));
    writeBytes(path, toCp1252(QStringLiteral("Outra Chave=xyz\r\nsem igual\r\nservidor de dados sql=") + scrambled(QStringLiteral("ORACLE"))
                              + QStringLiteral("\r\nServidor de Dados SQL=") + scrambled(QStringLiteral("SYBASESRV"))
                              + QStringLiteral("\r\nServidor de Dados SQL=") + scrambled(QStringLiteral("SQLBASE")) + QStringLiteral("\r\n")));
    QCOMPARE(ReadConnectionConfig(path), ConfigReadStatus::Ok);
    // Keys compare exactly, and the last record of a key wins.
    QCOMPARE(session().serverType, QStringLiteral("SQLBASE"));
    QVERIFY(session().connectString.isEmpty());
}

void TestConnectionConfig::configurationOnlyFileKeepsNoUser()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KORA.INI"));
    writeBytes(path, toCp1252(QStringLiteral("String de Conexão=") + scrambled(QStringLiteral("KORA")) + QStringLiteral("\r\n")));
    session().dbUser = QStringLiteral("antes");
    QCOMPARE(ReadConnectionConfig(path), ConfigReadStatus::Ok);
    QCOMPARE(session().connectString, QStringLiteral("KORA"));
    QCOMPARE(session().dbUser, QStringLiteral("antes"));
    QVERIFY(isConfigurationOnly(QStringLiteral(" KORA ")));
}

void TestConnectionConfig::writerRefusesWhatCannotBeReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.INI"));
    writeBytes(path, "antigo");
    ConnectionConfig lineBreak{QStringLiteral("SQLITE"), QStringLiteral("a\r\nb"), QStringLiteral("."), QString()};
    QVERIFY(!WriteConnectionConfig(path, lineBreak).isEmpty());
    ConnectionConfig commaAndQuote{QStringLiteral("SQLITE"), QStringLiteral("a,\"b"), QStringLiteral("."), QString()};
    QVERIFY(!WriteConnectionConfig(path, commaAndQuote).isEmpty());
    ConnectionConfig notInCodePage{QStringLiteral("SQLITE"), QStringLiteral("DSN=\u4e2d"), QStringLiteral("."), QString()};
    QVERIFY(!WriteConnectionConfig(path, notInCodePage).isEmpty());
    // Nothing half-written: the old file is untouched.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antigo"));
}

GTR_TEST_MAIN(TestConnectionConfig)
#include "tst_connectionconfig.moc"
