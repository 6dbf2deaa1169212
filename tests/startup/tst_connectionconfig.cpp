/*
 * Exercises the connection configuration reader and writer: the item splitter, the user taken from
 * a connect string, write-then-read round trips, the exact bytes of a written file, and how a read
 * lands in a session's context or is refused with a status and one prompter message. Each case
 * gets a fresh ConfigSession from init, and every read goes to that session, so cleanup can check
 * that the process's current context stayed empty. Files are made in a QTemporaryDir, either by
 * WriteConnectionConfig or by hand through writeBytes. Hand-made values pass through scrambled and
 * the text through toCp1252, the same form writtenFileLayout pins down for the writer.
 */
#include "common/Cp1252.h"
#include "common/Prompter.h"
#include "common/SessionContext.h"
#include "data/Dialect.h"
#include "data/Session.h"
#include "startup/ConnectionConfig.h"
#include "startup/Scrambler.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <memory>

#include <sys/stat.h>

using namespace gtr;

namespace {
// Puts a value into the form records are stored in, passing the value's own length and 1; every
// hand-built record below goes through it, so the reader sees what the writer would produce.
QString scrambled(const QString &v) { return ScrambleText(v, v.size(), 1); }

// Writes the bytes raw, with no encoding, so the caller decides every byte; opening WriteOnly
// truncates any earlier content.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A session of its own (no database): its context receives what a file holds, its prompter
// what is told. It is not the current one, so nothing may reach the process's context.
struct ConfigSession {
    SessionContext context;
    RecordingPrompter prompter;
    // Members are built in declaration order, so context and prompter already exist when the
    // session is given their addresses.
    Session session{nullptr, &context, &prompter};
};
} // namespace

class TestConnectionConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new ConfigSession for each test function and data row, so neither context fields nor
    // recorded prompter entries carry over between cases.
    void init() { m_config = std::make_unique<ConfigSession>(); }
    void cleanup();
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
    void serverTypeIsChecked_data();
    void serverTypeIsChecked();
    void onlySmallRegularFilesAreRead_data();
    void onlySmallRegularFilesAreRead();
    void trustedHandOffRecord_data();
    void trustedHandOffRecord();
    void newFilesArePrivateRewrittenKeepTheirMode();

private:
    // Held by pointer so init can replace the whole fixture at once; the session inside keeps raw
    // pointers to its sibling members.
    std::unique_ptr<ConfigSession> m_config;
};

void TestConnectionConfig::cleanup()
{
    // Every read went to the case's own session.
    QVERIFY(Session::current().context().connectString.isEmpty());
    QVERIFY(Session::current().context().serverType.isEmpty());
}

// Rows pin the splitter: CR LF and LF both end an item, and so does a comma; leading blanks and
// tabs are dropped but trailing ones kept; double quotes shield commas, and whatever lies between
// a closing quote and the next separator is lost, so "\"a=1\"xyz,b=2" gives "a=1" then "b=2".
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

// The user is the text after the first UID= up to the next semicolon, or to the end of the string
// when no semicolon follows; with no UID= the result is empty.
void TestConnectionConfig::userFromConnectString_data()
{
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("user");
    QTest::newRow("user between UID= and ;") << "DSN=x;UID=gerente;PWD=1;"
                                             << "gerente";
    QTest::newRow("first UID wins") << "UID=a;UID=b;"
                                    << "a";
    QTest::newRow("no semicolon after the name") << "DSN=x;UID=fim"
                                                 << "fim";
    QTest::newRow("no UID") << "DSN=x;PWD=1;"
                            << "";
}

void TestConnectionConfig::userFromConnectString()
{
    QFETCH(QString, connect);
    QFETCH(QString, user);
    QCOMPARE(gtr::userFromConnectString(connect), user);
}

// Connect strings that could be altered on the way through a file: trailing blanks, which the
// splitter keeps; commas, which would otherwise end an item; and accented letters, which must
// survive the Cp1252 encoding.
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
    // Every field is filled so the comparison covers each of the four records;
    // parseConnectionConfig takes no session and fills the given ConnectionConfig.
    ConnectionConfig in;
    in.serverType = QStringLiteral("SQLSERVER");
    in.connectString = connect;
    in.decimalSeparator = QStringLiteral(",");
    in.rotinasEspecificas = QStringLiteral("rotina 1");
    // The writer returns an empty string on success and, as the refusal case shows, a non-empty
    // text when it declines to write.
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    ConnectionConfig out;
    QCOMPARE(parseConnectionConfig(path, &out), ConfigReadStatus::Ok);
    QCOMPARE(out.serverType, in.serverType);
    QCOMPARE(out.connectString, in.connectString);
    QCOMPARE(out.decimalSeparator, in.decimalSeparator);
    QCOMPARE(out.rotinasEspecificas, in.rotinasEspecificas);
}

// Pins the written bytes: four key=value records in fixed order, each value scrambled, each line
// ended by CR LF, the whole text in Cp1252, and an empty value written as nothing after the equals
// sign.
void TestConnectionConfig::writtenFileLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("X.INI"));
    // Aggregate order is server type, connect string, decimal separator and Rotinas Específicas,
    // the same order as the records in the file.
    ConnectionConfig in{QStringLiteral("ORACLE"), QStringLiteral("DSN=ora;UID=fin;"), QStringLiteral("."), QString()};
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray expected =
        toCp1252(QStringLiteral("Servidor de Dados SQL=") + scrambled(QStringLiteral("ORACLE")) + QStringLiteral("\r\nString de Conexão=")
                 + scrambled(QStringLiteral("DSN=ora;UID=fin;")) + QStringLiteral("\r\nSeparador Decimal=") + scrambled(QStringLiteral("."))
                 + QStringLiteral("\r\nRotinas Específicas=\r\n"));
    QCOMPARE(f.readAll(), expected);
}

// Besides copying each record into the context, the read sets dbUser from the UID= part of the
// connect string, and a good file leaves the prompter silent.
void TestConnectionConfig::readsIntoSession()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.INI"));
    writeBytes(path,
               toCp1252(QStringLiteral("Servidor de Dados SQL=") + scrambled(QStringLiteral("SQLITE"))
                        + QStringLiteral("\r\nString de Conexão=") + scrambled(QStringLiteral("DSN=d;UID=ana;PWD=p;"))
                        + QStringLiteral("\r\nSeparador Decimal=") + scrambled(QStringLiteral("."))
                        + QStringLiteral("\r\nRotinas Específicas=") + scrambled(QStringLiteral("R1")) + QStringLiteral("\r\n")));
    RecordingPrompter &recorder = m_config->prompter;
    QCOMPARE(ReadConnectionConfig(m_config->session, path), ConfigReadStatus::Ok);
    QCOMPARE(m_config->context.serverType, QStringLiteral("SQLITE"));
    QCOMPARE(m_config->context.connectString, QStringLiteral("DSN=d;UID=ana;PWD=p;"));
    QCOMPARE(m_config->context.dbUser, QStringLiteral("ana"));
    QCOMPARE(m_config->context.decimalSeparator, QStringLiteral("."));
    QCOMPARE(m_config->context.rotinasEspecificas, QStringLiteral("R1"));
    QVERIFY(recorder.entries.isEmpty());
}

// An empty file gives the Empty status and one "Arquivo inválido" message, and no connect string
// reaches the context.
void TestConnectionConfig::emptyFileSaysInvalid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("E.INI"));
    writeBytes(path, QByteArray());
    RecordingPrompter &recorder = m_config->prompter;
    QCOMPARE(ReadConnectionConfig(m_config->session, path), ConfigReadStatus::Empty);
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Arquivo inválido")});
    QVERIFY(m_config->context.connectString.isEmpty());
}

// A path that cannot be opened gives Unreadable and, unlike the empty and invalid cases, prompts
// nothing.
void TestConnectionConfig::missingFileIsUnreadable()
{
    RecordingPrompter &recorder = m_config->prompter;
    QCOMPARE(ReadConnectionConfig(m_config->session, QStringLiteral("/nonexistent/folder/X.INI")), ConfigReadStatus::Unreadable);
    QVERIFY(recorder.entries.isEmpty());
}

void TestConnectionConfig::unknownKeysAndLaterRecords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("K.INI"));
    // The first two lines are an unknown key and a line with no equals sign; neither makes the
    // read fail.
    writeBytes(path,
               toCp1252(QStringLiteral("Outra Chave=xyz\r\nsem igual\r\nservidor de dados sql=") + scrambled(QStringLiteral("ORACLE"))
                        + QStringLiteral("\r\nServidor de Dados SQL=") + scrambled(QStringLiteral("SYBASESRV"))
                        + QStringLiteral("\r\nServidor de Dados SQL=") + scrambled(QStringLiteral("SQLBASE")) + QStringLiteral("\r\n")));
    QCOMPARE(ReadConnectionConfig(m_config->session, path), ConfigReadStatus::Ok);
    // Keys compare exactly, and the last record of a key wins.
    QCOMPARE(m_config->context.serverType, QStringLiteral("SQLBASE"));
    // The file has no connect string record, so the field stays empty while the read still reports
    // Ok.
    QVERIFY(m_config->context.connectString.isEmpty());
}

// A connect string of only KORA marks a configuration-only file: the read accepts it, and dbUser
// is left as it was instead of being cleared, since the string has no UID= to take a user from.
// isConfigurationOnly also matches with blanks around the name.
void TestConnectionConfig::configurationOnlyFileKeepsNoUser()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KORA.INI"));
    writeBytes(path, toCp1252(QStringLiteral("String de Conexão=") + scrambled(QStringLiteral("KORA")) + QStringLiteral("\r\n")));
    m_config->context.dbUser = QStringLiteral("antes");
    QCOMPARE(ReadConnectionConfig(m_config->session, path), ConfigReadStatus::Ok);
    QCOMPARE(m_config->context.connectString, QStringLiteral("KORA"));
    QCOMPARE(m_config->context.dbUser, QStringLiteral("antes"));
    QVERIFY(isConfigurationOnly(QStringLiteral(" KORA ")));
}

// Each config holds a value the reader could not give back: a line break would end the record
// early, a comma needs quoting yet the quote inside would end the quoted item, and the CJK
// character has no Cp1252 byte.
void TestConnectionConfig::writerRefusesWhatCannotBeReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R.INI"));
    // Old content is put in place first so the end of the test can see that each refused write
    // left the file as it was.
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

// Every name from Dialect::knownServerTypes is accepted, also with trailing blanks; a missing,
// blank, lower-case or unlisted value is refused, and so is ACCESS. When the connect string is the
// configuration-only KORA or is absent, any server type passes, even a missing or unlisted one.
void TestConnectionConfig::serverTypeIsChecked_data()
{
    QTest::addColumn<QString>("serverType"); // "-": no record
    QTest::addColumn<QString>("connect");
    QTest::addColumn<bool>("accepted");
    const QString sqlite = QStringLiteral("DRIVER=SQLite3;Database=/tmp/x.db;");
    for (const QString &known : Dialect::knownServerTypes())
        QTest::newRow(qPrintable(known)) << known << sqlite << true;
    QTest::newRow("padded with blanks") << "POSTGRESQL  " << sqlite << true;
    QTest::newRow("no server record") << "-" << sqlite << false;
    QTest::newRow("blank server") << "   " << sqlite << false;
    QTest::newRow("hostile text") << "XYZ'; --" << sqlite << false;
    QTest::newRow("lower case") << "sqlite" << sqlite << false;
    QTest::newRow("date literals only") << "ACCESS" << sqlite << false;
    // Nothing is opened with these: the server does not matter.
    QTest::newRow("configuration-only file") << "-"
                                             << "KORA" << true;
    QTest::newRow("no connect string") << "XYZ"
                                       << "-" << true;
}

// A server type outside the known names never reaches the session: the statements of its
// dialect would fail on any server.
void TestConnectionConfig::serverTypeIsChecked()
{
    QFETCH(QString, serverType);
    QFETCH(QString, connect);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("S.INI"));
    // "-" leaves a record out; any other value, even blanks, is written scrambled. The separator
    // record is always added, so the file is never empty and a refusal shows as Invalid rather
    // than Empty.
    QString text;
    if (serverType != QLatin1String("-"))
        text += QStringLiteral("Servidor de Dados SQL=") + scrambled(serverType) + QStringLiteral("\r\n");
    if (connect != QLatin1String("-"))
        text += QStringLiteral("String de Conexão=") + scrambled(connect) + QStringLiteral("\r\n");
    writeBytes(path, toCp1252(text + QStringLiteral("Separador Decimal=") + scrambled(QStringLiteral(".")) + QStringLiteral("\r\n")));
    RecordingPrompter &recorder = m_config->prompter;
    QCOMPARE(ReadConnectionConfig(m_config->session, path), accepted ? ConfigReadStatus::Ok : ConfigReadStatus::Invalid);
    if (accepted) {
        QVERIFY(recorder.entries.isEmpty());
        return;
    }
    // A refusal prompts exactly once, naming the file and listing the known server types joined by
    // ", "; nothing from the file reaches the context, not even the connect string, which was
    // valid.
    QCOMPARE(recorder.entries.size(), 1);
    const QString said = recorder.entries.first().text;
    QVERIFY2(said.startsWith(QStringLiteral("Arquivo inválido")) && said.contains(path), qPrintable(said));
    QVERIFY2(said.contains(Dialect::knownServerTypes().join(QStringLiteral(", "))), qPrintable(said));
    QVERIFY(m_config->context.connectString.isEmpty());
    QVERIFY(m_config->context.serverType.isEmpty());
}

// Only regular files of at most maxConfigFileSize bytes are read, and the message check expects
// that limit stated as 256 KiB. Devices, links to devices and folders give NotRegular; one byte
// over the limit gives TooLarge; a file exactly at the limit reads.
void TestConnectionConfig::onlySmallRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("endless device") << "/dev/zero" << int(ConfigReadStatus::NotRegular) << "não é um arquivo comum";
    QTest::newRow("link to a device") << "link" << int(ConfigReadStatus::NotRegular) << "não é um arquivo comum";
    QTest::newRow("folder") << "folder" << int(ConfigReadStatus::NotRegular) << "não é um arquivo comum";
    QTest::newRow("one byte over the limit") << "over" << int(ConfigReadStatus::TooLarge) << "tem mais de 256 KiB";
    QTest::newRow("at the limit") << "limit" << int(ConfigReadStatus::Ok) << "";
}

void TestConnectionConfig::onlySmallRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("G.INI"));
    // A kind beginning with '/' is the path itself, so /dev/zero is handed to the reader directly;
    // reading it to its end would never finish.
    if (kind.startsWith(QLatin1Char('/'))) {
        path = kind;
    } else if (kind == QLatin1String("link")) {
        // The name looks like an ordinary configuration file while the link points at a device;
        // the read must still answer NotRegular.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("G.INI")));
    } else {
        const QByteArray record = toCp1252(QStringLiteral("Separador Decimal=") + scrambled(QStringLiteral("|")) + QStringLiteral("\r\n"));
        // The padding is the limit minus the record's size, so record plus blanks is exactly
        // maxConfigFileSize: with a 256 KiB limit, 262144 bytes in all. The "over" row adds one
        // more blank, making 262145.
        QByteArray bytes = record + QByteArray(maxConfigFileSize - record.size(), ' ');
        if (kind == QLatin1String("over"))
            bytes += ' ';
        writeBytes(path, bytes);
    }
    RecordingPrompter &recorder = m_config->prompter;
    QCOMPARE(int(ReadConnectionConfig(m_config->session, path)), status);
    // On success the "|" separator from the padded file must reach the context; on refusal it must
    // not, and the single message names the path and the reason.
    if (message.isEmpty()) {
        QVERIFY(recorder.entries.isEmpty());
        QCOMPARE(m_config->context.decimalSeparator, QStringLiteral("|"));
        return;
    }
    QCOMPARE(recorder.entries.size(), 1);
    const QString said = recorder.entries.first().text;
    QVERIFY2(said.contains(path) && said.contains(message), qPrintable(said));
    QVERIFY(m_config->context.decimalSeparator != QLatin1String("|"));
}

// The writer adds a fifth record, Chamada sem Senha, only when trustedHandOff is set. A record
// added by hand is read as well: "N" leaves the flag off, while a lower-case "s" turns it on.
void TestConnectionConfig::trustedHandOffRecord_data()
{
    QTest::addColumn<QByteArray>("extra"); // appended by hand; empty: written by the writer
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("off: the suite's four records") << QByteArray() << false << false;
    QTest::newRow("on: a fifth record") << QByteArray() << true << true;
    QTest::newRow("N by hand") << toCp1252(QStringLiteral("Chamada sem Senha=") + scrambled(QStringLiteral("N")) + QStringLiteral("\r\n"))
                               << false << false;
    QTest::newRow("s by hand") << toCp1252(QStringLiteral("Chamada sem Senha=") + scrambled(QStringLiteral("s")) + QStringLiteral("\r\n"))
                               << false << true;
}

void TestConnectionConfig::trustedHandOffRecord()
{
    QFETCH(QByteArray, extra);
    QFETCH(bool, written);
    QFETCH(bool, trusted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.INI"));
    ConnectionConfig in{QStringLiteral("SQLITE"), QStringLiteral("DSN=x;"), QStringLiteral("."), QString()};
    in.trustedHandOff = written;
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    QByteArray bytes;
    {
        QFile f(path);
        // Opened for append so the extra record follows the writer's, then rewound so the whole
        // file is read back for the counts below.
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Append));
        f.write(extra);
        f.seek(0);
        bytes = f.readAll();
    }
    // Each record ends with CR LF, so this counts records: five when the writer or the row added
    // the hand-off record, four otherwise.
    QCOMPARE(bytes.count("\r\n"), written || !extra.isEmpty() ? 5 : 4);
    // The key text is present only when a fifth record exists, so an unset flag writes no record
    // at all rather than one with a no value.
    QCOMPARE(bytes.contains(toCp1252(ConfigKeys::chamadaSemSenha)), written || !extra.isEmpty());
    ConnectionConfig out;
    // This overload also fills out, where the flag and the connect string are compared with what
    // was written.
    QCOMPARE(ReadConnectionConfig(m_config->session, path, &out), ConfigReadStatus::Ok);
    QCOMPARE(out.trustedHandOff, trusted);
    QCOMPARE(out.connectString, in.connectString);
}

// The file holds the connect string: private whatever the umask; a site's own mode stays.
void TestConnectionConfig::newFilesArePrivateRewrittenKeepTheirMode()
{
    // With umask 022 a plainly created file would be 0644; the writer's new file must still come
    // out 0600. umask returns the old mask so it can be put back at the end.
    const mode_t previous = ::umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P.INI"));
    ConnectionConfig in{QStringLiteral("SQLITE"), QStringLiteral("DSN=x;PWD=segredo;"), QStringLiteral("."), QString()};
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    // A mode chosen by the site between two writes; the second write must keep 0640 rather than
    // reset it to 0600.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    in.rotinasEspecificas = QStringLiteral("R2");
    QCOMPARE(WriteConnectionConfig(path, in), QString());
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    ::umask(previous);
}

GTR_TEST_MAIN(TestConnectionConfig)
#include "tst_connectionconfig.moc"
