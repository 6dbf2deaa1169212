/*
 * Runs the login screen. The user picks a connection file (an .INI in the program folder), which
 * is read into the session context and used to open the database. Then name, password and company
 * are checked through LoginValidation; on acceptance the main window opens and this one hides.
 * Focus reaching the connection list triggers a queued fileListEntered, which refreshes the list
 * and may open a connection by itself. The input fields stay disabled until a connection opens,
 * and unload is the one exit path: it closes the main window's screens, drops the connection row,
 * closes a database opened here and ends the program once.
 */
#include "shell/ui/LoginWindow.h"

#include "startup/AccessRegistration.h"
#include "startup/ConnectionConfig.h"
#include "common/Conversions.h"
#include "data/DbSession.h"
#include "common/DesktopServices.h"
#include "common/ProgramFolder.h"
#include "common/Prompter.h"
#include "services/ReferenceLookups.h"
#include "shell/ui/ScreenConventions.h"
#include "data/Session.h"
#include "common/SessionContext.h"
#include "shell/ui/FormBuilder.h"
#include "shell/ui/MainWindow.h"

#include <QLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace gtr {

namespace {
// The destructor clears this pointer only when it still points at the window being destroyed, so
// current() never returns a dead window.
QPointer<LoginWindow> &currentLogin()
{
    static QPointer<LoginWindow> login;
    return login;
}

// The arrow-with-hourglass pointer for the length of an operation.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { release(); }
    // release lets the pointer be restored early, before a message box. The destructor then does
    // nothing, so the override cursor is popped exactly once.
    void release()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

QString versionNumbers()
{
    return QString::number(GTR_VERSION_MAJOR) + QLatin1Char('.') + QString::number(GTR_VERSION_MINOR) + QStringLiteral(" Rev. ")
        + QString::number(GTR_VERSION_REVISION);
}

const QString kChooseConnection = QStringLiteral("É necessário selecionar uma conexão.");
} // namespace

// The search starts at the typed character and steps through following character codes until some
// name starts with one (case ignored). It stops at 'Z', or at 'z' and above, and then returns the
// last index. With {"BASE.INI","PROD.INI"}, 'c' (99) finds nothing until 'p' and returns 1. 'Q'
// finds nothing up to 'Z' and returns 1. An empty list gives -1.
int ConnectionFileForKey(const QStringList &names, int characterCode)
{
    if (names.isEmpty())
        return -1;
    for (int code = characterCode;; ++code) {
        const QChar c(code);
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).startsWith(c, Qt::CaseInsensitive))
                return i;
        if (code == 'Z' || code >= 'z')
            return int(names.size()) - 1;
    }
}


LoginWindow::LoginWindow(Session &session, bool hasParameterText, QWidget *parent)
    : Screen(session, QStringLiteral("MDIMainLog"), parent), m_hasParameterText(hasParameterText), m_validation(session)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(productName() + QStringLiteral(" - Versão ") + versionNumbers());
    // F1 here opens the user guide's page on entering the program.
    setHelpTopic(QStringLiteral("MDIMainLog"));
    currentLogin() = this;
    buildControls();
    setRefusalPause({});
    // The window takes no input while a refused password is held back, but keeps painting.
    m_validation.setRefusalWait([this](std::chrono::milliseconds delay) {
        setEnabled(false);
        m_refusalPause(delay);
        setEnabled(true);
    });
}

void LoginWindow::setRefusalPause(LoginValidation::Wait pause)
{
    // An empty function falls back to PauseWithEvents, so the refusal wait never calls an empty
    // m_refusalPause.
    m_refusalPause = pause ? std::move(pause) : LoginValidation::Wait(&PauseWithEvents);
}

LoginWindow::~LoginWindow()
{
    if (currentLogin() == this)
        currentLogin() = nullptr;
}

LoginWindow *LoginWindow::current() { return currentLogin(); }

QString LoginWindow::typedName() const { return txtNome->text(); }

QString LoginWindow::typedPassword() const { return txtSenha->text(); }

void LoginWindow::buildControls()
{
    FormBuilder form(this);
    // Fonts scaled for the screen make the rows taller: the window never gets smaller than they need.
    form.layout()->setSizeConstraint(QLayout::SetMinimumSize);
    m_menuBar = new QMenuBar(this);
    mnuConfig = m_menuBar->addAction(QStringLiteral("&Configurar"));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    // Enabled only when a connection turns out to be configuration-only.
    mnuConfig->setEnabled(false);
    mnuSai = m_menuBar->addAction(QStringLiteral("&Sair"));
    mnuSai->setObjectName(QStringLiteral("mnuSai"));
    connect(mnuConfig, &QAction::triggered, this, [this] { m_session.desktop().editConfiguration(this); });
    connect(mnuSai, &QAction::triggered, this, &QWidget::close);
    form.layout()->setMenuBar(m_menuBar);

    auto *title = new QLabel(QStringLiteral("Identificação do Usuário "), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    SetFieldColour(title, acceptedLabelColour());
    form.span(title);

    lblConexao = new QLabel(QStringLiteral("Conexão"), this);
    flConexao = new QListWidget(this);
    flConexao->setObjectName(QStringLiteral("flConexao"));
    flConexao->setMinimumSize(170, 112);

    lblNome = new QLabel(QStringLiteral("Nome"), this);
    txtNome = form.textField(QStringLiteral("txtNome"), 15);
    txtNome->setMinimumWidth(160);

    lblSenha = new QLabel(QStringLiteral("Senha"), this);
    txtSenha = form.textField(QStringLiteral("txtSenha"), 8);
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setMinimumWidth(100);

    lblEmpresa = new QLabel(QStringLiteral("Empresa"), this);
    cboEmpresa = new QComboBox(this);
    cboEmpresa->setObjectName(QStringLiteral("cboEmpresa"));
    cboEmpresa->setEditable(true);
    cboEmpresa->setInsertPolicy(QComboBox::NoInsert);
    cboEmpresa->lineEdit()->setObjectName(QStringLiteral("cboEmpresaText"));
    cboEmpresa->setMinimumWidth(64);

    cmdAlterarSenha = form.button(QStringLiteral("Alterar Senha"), QStringLiteral("cmdAlterarSenha"));
    connect(cmdAlterarSenha, &QPushButton::clicked, this, &LoginWindow::changePassword);

    lblNomeEmpresa = form.description(QStringLiteral("lblNomeEmpresa"), 352);

    // The connection list on the left, the user's fields on the right with the company's name
    // under them.
    auto *connection = new QVBoxLayout;
    connection->addWidget(lblConexao);
    connection->addWidget(flConexao, 1);
    auto *fields = new QGridLayout;
    fields->addWidget(lblNome, 0, 0);
    fields->addWidget(txtNome, 0, 1, Qt::AlignLeft);
    fields->addWidget(lblSenha, 1, 0);
    fields->addWidget(txtSenha, 1, 1, Qt::AlignLeft);
    fields->addWidget(cmdAlterarSenha, 1, 2, Qt::AlignRight);
    fields->addWidget(lblEmpresa, 2, 0);
    fields->addWidget(cboEmpresa, 2, 1, Qt::AlignLeft);
    fields->addWidget(lblNomeEmpresa, 3, 0, 1, -1);
    fields->setColumnStretch(2, 1);
    fields->setRowStretch(4, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(connection);
    body->addSpacing(12);
    body->addLayout(fields, 1);
    form.wide(body, 1);

    // These fields stay disabled until OpenChosenConnection has a real connection string.
    for (QWidget *w : {static_cast<QWidget *>(txtNome), static_cast<QWidget *>(txtSenha), static_cast<QWidget *>(cboEmpresa),
                       static_cast<QWidget *>(cmdAlterarSenha)})
        w->setEnabled(false);

    addField(txtNome, QStringLiteral("Informe o seu nome/matrícula (até 15 caracteres)"), lblNome, [this] { return nameEntered(); },
             {txtSenha});
    addField(txtSenha, QStringLiteral("Informe a sua senha (até 8 caracteres)"), lblSenha, [this] { return passwordEntered(); });
    // The company label's colour is reset before ValidateLogin, and ValidateLogin's result decides
    // whether the field is accepted.
    addField(cboEmpresa, QStringLiteral("Informe o Código da empresa (Até 2 dígitos)"), lblEmpresa, [this] {
        SetFieldColour(lblEmpresa, acceptedLabelColour());
        return ValidateLogin();
    });
    addControl(cmdAlterarSenha, QStringLiteral("Alterar Senha do usuário"));

    connect(flConexao, &QListWidget::itemDoubleClicked, this, [this] { OpenChosenConnection(); });
    connect(cboEmpresa, &QComboBox::activated, this, [this] { showCompanyName(); });
    // Focus arriving here goes through eventFilter, which queues fileListEntered.
    flConexao->setFocus(Qt::OtherFocusReason);
}

void LoginWindow::activated(bool first)
{
    // After the first re-layout the window keeps its size: it has a fixed border.
    if (first)
        setFixedSize(size().expandedTo(minimumSizeHint()));
    centre();
    setWindowTitle(productName() + QStringLiteral(" - Versão ") + versionNumbers());
}

void LoginWindow::centre()
{
    // Falls back to the primary screen; with no screen at all, the window stays where it is.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void LoginWindow::fieldEntered(QWidget *control)
{
    // A handed-over company is chosen once, on the first entry into the company field. It is then
    // cleared so later entries keep the user's own choice. A code missing from the list is
    // ignored.
    if (control == cboEmpresa && !m_handOffCompany.isEmpty()) {
        const int index = cboEmpresa->findText(m_handOffCompany);
        m_handOffCompany.clear();
        if (index >= 0)
            cboEmpresa->setCurrentIndex(index);
    }
    if (control == cboEmpresa)
        showCompanyName();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Children report here while the window is still being built.
    if (!flConexao || !cboEmpresa || !cboEmpresa->lineEdit())
        return Screen::eventFilter(watched, event);
    if (watched == flConexao) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A message box closing gives the focus back: that is no new entry into the list.
            const bool returning = reason == Qt::ActiveWindowFocusReason && m_listHeldFocus;
            m_listHeldFocus = true;
            // fileListEntered is queued so that it runs after the focus event ends.
            // m_listEntryPending keeps several focus-ins from queuing it more than once.
            if (!returning && reason != Qt::PopupFocusReason && !m_listEntryPending) {
                m_listEntryPending = true;
                QMetaObject::invokeMethod(
                    this, [this] { fileListEntered(); }, Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Losing focus to another window or a popup does not count as leaving. The later
            // return is then seen as returning.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_listHeldFocus = false;
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Printable keys are consumed here so that the list's own keyboard search does not
            // also move the selection. Return's text is "\r" (code 13), so Return reaches
            // fileListKey and opens the chosen connection.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                fileListKey(key->text().at(0).unicode());
                return true;
            }
            break;
        }
        default: break;
        }
    } else if (watched == cboEmpresa->lineEdit() || watched == cboEmpresa) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Any printable key steps to the next company instead of typing; Return and Tab still
            // reach Screen, which validates and moves on.
            if (!enter && !navigation && !key->text().isEmpty()) {
                nextCompany();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == cboEmpresa->lineEdit()) {
            validateField(cboEmpresa);
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void LoginWindow::refreshFileList()
{
    // The selection is kept by its text, so it survives the list being re-read from the folder.
    const QString selected = flConexao->currentItem() ? flConexao->currentItem()->text() : QString();
    const QStringList names =
        QDir(programFolder()).entryList({QStringLiteral("*.INI")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    flConexao->clear();
    flConexao->addItems(names);
    const int keep = int(names.indexOf(selected));
    if (keep >= 0)
        flConexao->setCurrentRow(keep);
}

void LoginWindow::fileListEntered()
{
    // Cleared first so that the next focus-in can queue another entry, whatever happens below.
    m_listEntryPending = false;
    if (!flConexao->isEnabled() || !isVisible())
        return;
    refreshFileList();
    // A hand-off names its file: the connection opens without a choice.
    if (m_hasParameterText && !m_handOffOpened && !m_session.context().configFileName.trimmed().isEmpty()) {
        m_handOffOpened = true;
        const QList<QListWidgetItem *> named = flConexao->findItems(m_session.context().configFileName.trimmed(), Qt::MatchFixedString);
        if (!named.isEmpty()) {
            flConexao->setCurrentItem(named.first());
            OpenChosenConnection();
            return;
        }
    }
    if (flConexao->count() == 0) {
        m_session.prompter().message(QStringLiteral("Não existem opções de Conexão. Contacte o Suporte do Aplicativo"),
                                     Prompter::Icon::Critical);
        // With no connection files the program ends with exit code 1.
        unload(1);
        return;
    }
    // A single file needs no choice and opens at once.
    if (flConexao->count() == 1) {
        flConexao->setCurrentRow(0);
        OpenChosenConnection();
    }
}

void LoginWindow::fileListKey(int characterCode)
{
    // Codes up to 64 (Return, space, digits) or above 122 open the chosen connection. Only codes
    // 65 to 122 move the selection.
    if (characterCode <= 64 || characterCode > 122) {
        OpenChosenConnection();
        return;
    }
    QStringList names;
    for (int i = 0; i < flConexao->count(); ++i)
        names << flConexao->item(i)->text();
    const int index = ConnectionFileForKey(names, characterCode);
    if (index >= 0)
        flConexao->setCurrentRow(index);
}

void LoginWindow::OpenChosenConnection()
{
    const QString name = flConexao->currentItem() ? flConexao->currentItem()->text() : QString();
    if (name.trimmed().isEmpty()) {
        warn(kChooseConnection);
        return;
    }
    SessionContext &s = m_session.context();
    BusyPointer busy;
    bool told = false;
    // Only without parameter text is the file read into the context. A hand-off uses the context
    // as it already stands.
    if (!m_hasParameterText) {
        const ConfigReadStatus status = ReadConnectionConfig(m_session, programFile(name));
        // Those were told with the file's name: once is enough.
        told = status == ConfigReadStatus::NotRegular || status == ConfigReadStatus::TooLarge || status == ConfigReadStatus::Invalid;
        s.configFileName = name;
        statusLine()->setText(QStringLiteral("Conectando ao Servidor de Banco de Dados ") + s.serverType + QStringLiteral(". Aguarde..."));
    } else {
        statusLine()->setText(QStringLiteral("Carregando programa. Aguarde..."));
    }
    // Repainting makes the status text appear before the blocking steps below run.
    statusLine()->repaint();
    if (s.connectString.isEmpty()) {
        // The busy pointer is restored before the message box, so the box is not shown under an
        // hourglass.
        busy.release();
        if (!told)
            m_session.prompter().message(QStringLiteral("Arquivo inválido"));
        flConexao->setFocus(Qt::OtherFocusReason);
        return;
    }
    flConexao->setEnabled(false);
    SetFieldColour(lblConexao, acceptedLabelColour());
    // A configuration-only connection leaves the list disabled and the login fields off; only
    // "Configurar" becomes usable.
    if (isConfigurationOnly(s.connectString)) {
        mnuConfig->setEnabled(true);
        return;
    }
    // Set before opening, so unload also closes a database whose open failed.
    m_openedHere = true;
    for (QWidget *w : {static_cast<QWidget *>(txtNome), static_cast<QWidget *>(txtSenha), static_cast<QWidget *>(cmdAlterarSenha),
                       static_cast<QWidget *>(cboEmpresa)})
        w->setEnabled(true);
    // A failed open shows the error and ends the run with exit code 1.
    if (DbError e = m_session.db().open(s.connectString)) {
        busy.release();
        ShowErrorBox(m_session, e);
        unload(1);
        return;
    }
    m_connected = true;
    if (!s.codigoEmp.isEmpty())
        cboEmpresa->setEditText(s.codigoEmp);
    // For a handed-over user the name is filled in and focus goes to the password. The company is
    // kept in m_handOffCompany and chosen when the company field is entered.
    if (m_hasParameterText && !RTrim(s.matricula).isEmpty()) {
        // The handed-over user: only the password is asked.
        m_handOffCompany = s.codigoEmp;
        txtNome->setText(RTrim(s.matricula));
        txtSenha->clear();
        txtSenha->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (txtNome->isEnabled())
        txtNome->setFocus(Qt::OtherFocusReason);
    else
        cboEmpresa->setFocus(Qt::OtherFocusReason);
}

bool LoginWindow::nameEntered()
{
    // The name is normalised in place and always accepted.
    txtNome->setText(normalisedName(txtNome->text()));
    return true;
}

bool LoginWindow::passwordEntered()
{
    SetFieldColour(lblSenha, acceptedLabelColour());
    txtSenha->setText(normalisedPassword(txtSenha->text()));
    // A true result keeps the focus on the password and rejects the field; otherwise the company
    // list decides.
    if (CheckPasswordFormat(m_session, txtSenha->text())) {
        txtSenha->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return loadCompanies();
}

bool LoginWindow::loadCompanies()
{
    // Without an open database there is no list to load, so the user is sent back to the
    // connections.
    if (!m_session.db().isOpen()) {
        warn(kChooseConnection);
        flConexao->setFocus(Qt::OtherFocusReason);
        return false;
    }
    DbError error;
    const QStringList codes = LoadCompanyList(m_session, normalisedName(txtNome->text()), &error);
    // A database error while loading the companies ends the run with exit code 1.
    if (error) {
        ShowErrorBox(m_session, error);
        unload(1);
        return false;
    }
    setWindowTitle(productName() + QLatin1Char(' ') + versionNumbers());
    cboEmpresa->clear();
    if (codes.isEmpty()) {
        QString text = QStringLiteral("Usuário não possui permissão de acesso cadastrada.");
        const QString hint = CapitalCodesHint(m_session, txtNome->text());
        // The hint gets a capital first letter and a closing period, so "x y" becomes "X y.".
        if (!hint.isEmpty())
            text += QLatin1Char('\n') + hint.left(1).toUpper() + hint.mid(1) + QLatin1Char('.');
        warn(text);
        // The name is kept so it can be corrected; the password and company are cleared.
        clearFields(false, true, true);
        txtNome->setFocus(Qt::OtherFocusReason);
        return false;
    }
    cboEmpresa->addItems(codes);
    cboEmpresa->setCurrentIndex(0);
    cboEmpresa->setFocus(Qt::OtherFocusReason);
    return true;
}

void LoginWindow::showCompanyName()
{
    // Before a connection exists there is nothing to look the name up in, so the label is left as
    // it is.
    if (m_connected)
        lblNomeEmpresa->setText(GetEmpresaDesc(m_session, cboEmpresa->currentText(), QStringLiteral("N")));
}

void LoginWindow::nextCompany()
{
    const int count = cboEmpresa->count();
    if (count == 0)
        return;
    int index = cboEmpresa->findText(cboEmpresa->currentText());
    // The last entry stays chosen: there is no next one.
    index = index < 0 ? 0 : qMin(index + 1, count - 1);
    cboEmpresa->setCurrentIndex(index);
    showCompanyName();
}

void LoginWindow::clearFields(bool name, bool password, bool company)
{
    if (name)
        txtNome->clear();
    if (password)
        txtSenha->clear();
    if (company) {
        cboEmpresa->setCurrentIndex(-1);
        cboEmpresa->setEditText(QString());
    }
}

bool LoginWindow::ValidateLogin()
{
    using Outcome = LoginValidation::Outcome;
    // Validation gets the texts exactly as typed, and an accepted result writes back the name,
    // password and company it settled on.
    const LoginValidation::Result r = m_validation.validate(txtNome->text(), txtSenha->text(), cboEmpresa->currentText());
    switch (r.outcome) {
    case Outcome::Accepted:
        txtNome->setText(r.name);
        txtSenha->setText(r.password);
        cboEmpresa->setEditText(r.company);
        lblNomeEmpresa->setText(r.companyName);
        // Recorded so that unload later closes the main window's screens and deletes the
        // connection row.
        m_mainWindowShown = true;
        m_session.desktop().openMainWindow();
        hide();
        return true;
    case Outcome::BlankName:
    case Outcome::PasswordExpired:
        // A blank name or an expired password keeps the name and clears the rest; the four cases
        // below clear every field.
        clearFields(false, true, true);
        txtNome->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::BlankCompany:
    case Outcome::UnknownUser:
    case Outcome::WrongPassword:
    case Outcome::UnknownCompany:
        clearFields(true, true, true);
        txtNome->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::AttemptsExceeded:
    case Outcome::DatabaseError: break;
    }
    // Any outcome that did not return above may end the run; validation decides through endsRun.
    if (r.endsRun)
        unload(1);
    return false;
}

void LoginWindow::changePassword()
{
    if (!m_connected) {
        warn(kChooseConnection);
        return;
    }
    BusyPointer busy;
    // Everything that could start a second change or leave the program is disabled while the
    // desktop's password window is open.
    cmdAlterarSenha->setEnabled(false);
    mnuSai->setEnabled(false);
    setEnabled(false);
    const bool opened = m_session.desktop().changePassword(this, normalisedPassword(txtSenha->text()));
    mnuSai->setEnabled(true);
    // Without a password window nothing will call passwordChangeClosed(): work again now.
    if (!opened) {
        setEnabled(true);
        cmdAlterarSenha->setEnabled(true);
    }
}

void LoginWindow::passwordChangeClosed(const QString &newPassword)
{
    // Called when the password window closes, to undo changePassword's disabling and put the new
    // password in the field.
    setEnabled(true);
    cmdAlterarSenha->setEnabled(true);
    txtSenha->setText(newPassword);
}

void LoginWindow::warn(const QString &text) { m_session.prompter().message(text, Prompter::Icon::Warning); }

void LoginWindow::unload(int exitCode)
{
    // Guards against a second run: closing the window calls unload again through closeEvent.
    if (m_unloading)
        return;
    m_unloading = true;
    {
        // The steps keep this order: screens close while the database is open, then the connection
        // row goes, then the database is closed only if this window opened it. The busy pointer
        // ends before hide and endProgram.
        BusyPointer busy;
        // Ending here after "&Voltar" unloads the main window too: its screens close while the
        // database is still open (the results' temporary view is dropped as they close), and its
        // connection row goes with it.
        if (m_mainWindowShown)
            if (MainWindow *main = MainWindow::current())
                main->workArea()->closeAllSubWindows();
        if (m_mainWindowShown && m_session.db().isOpen())
            DeleteConnection(m_session);
        if (m_openedHere)
            m_session.db().close();
    }
    hide();
    m_session.desktop().endProgram(exitCode);
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    // Every close, from "Sair" or the frame, ends the program with exit code 0 unless unload
    // already ran.
    event->accept();
    unload(0);
}

} // namespace gtr
