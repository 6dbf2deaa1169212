/*
 * An application-modal about box showing the product name, its version, the module title and the
 * active form's caption and program name. "Incluir/Atualizar &Funções" rebuilds the function
 * catalogue from the menu table. The static menuEntries builds that entry list from the menu
 * table, using the live main window's action text and help context where an action exists;
 * frmGridConFun uses it too.
 */
#include "frmSobre.h"

#include "DbError.h"
#include "MenuTable.h"
#include "Prompter.h"
#include "Relayout.h"
#include "ScreenConventions.h"
#include "ScreenParameters.h"
#include "Session.h"
#include "SessionContext.h"
#include "DbSession.h"
#include "mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace gtr {

namespace {
// A frameless, read-only line edit that never takes focus, used to show text on the form.
QLineEdit *plainText(QWidget *parent, const char *name)
{
    auto *text = new QLineEdit(parent);
    text->setObjectName(QString::fromUtf8(name));
    text->setFrame(false);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    return text;
}
} // namespace

frmSobre::frmSobre(QWidget *parent) : QWidget(parent)
{
    // Restored at the end of the constructor.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    setObjectName(QStringLiteral("frmSobre"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette background = palette();
    // The same colour is reused as the line edits' base, so they blend into the form.
    background.setColor(QPalette::Window, QColor(204, 230, 255));
    setPalette(background);
    resize(480, 200);

    lblProduto = new QLabel(productName(), this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblVersao = new QLabel(QStringLiteral("Versão ") + versionText(), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    const QString title = FunctionCatalogue::moduleTitle();
    // Left blank when the module title equals the product name, so the name is not shown twice.
    lblModulo = new QLabel(title == productName() ? QString() : title, this);
    lblModulo->setObjectName(QStringLiteral("lblModulo"));
    int y = 12;
    // The three labels stack 26 pixels apart, at y 12, 38 and 64.
    for (QLabel *label : {lblProduto, lblVersao, lblModulo}) {
        QFont f(QStringLiteral("Arial"), 12);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(p);
        label->setGeometry(16, y, 448, 24);
        y += 26;
    }
    txtDescricao = plainText(this, "txtDescrição");
    txtDescricao->setGeometry(16, 94, 448, 22);
    // Both texts come from the current session's active form.
    txtDescricao->setText(Session::current().activeForm().caption);
    txtPrograma = plainText(this, "txtPrograma");
    txtPrograma->setGeometry(16, 118, 448, 22);
    txtPrograma->setText(Session::current().activeForm().name);
    for (QLineEdit *text : {txtDescricao, txtPrograma}) {
        QPalette p = text->palette();
        p.setColor(QPalette::Base, background.color(QPalette::Window));
        text->setPalette(p);
    }

    cmdCarga = new QPushButton(QStringLiteral("Incluir/Atualizar &Funções"), this);
    cmdCarga->setObjectName(QStringLiteral("cmdCarga"));
    cmdCarga->setGeometry(16, 156, 220, 30);
    cmdok = new QPushButton(QStringLiteral("&OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdok->setGeometry(374, 156, 90, 30);
    // Default button, so Enter activates OK.
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCarga, &QPushButton::clicked, this, &frmSobre::loadCatalogue);

    setWindowTitle(ScreenCaption(productName(), CompanyName::Short, ServerNow()));
    // Centred on the primary screen's available area; the move is skipped when there is no primary
    // screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QGuiApplication::restoreOverrideCursor();
}

void frmSobre::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The adjustment is retried on every show until AdjustFormToResolution returns true.
    if (!m_laidOut)
        m_laidOut = AdjustFormToResolution(this);
}

void frmSobre::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog; every other key goes to the base handler.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<CatalogueEntry> frmSobre::menuEntries(const mdiMain *window)
{
    QList<CatalogueEntry> entries;
    // One entry per menu table entry, in table order. Without a window, or with no action of that
    // name, the table's caption and help context are kept.
    for (const MenuEntry &e : menuTable()) {
        CatalogueEntry entry{e.name, e.caption, e.helpContext};
        if (window) {
            if (const QAction *action = window->menuEntry(e.name)) {
                entry.caption = action->text();
                // toInt answers 0 when the action has no "helpContextId" property.
                entry.helpContext = action->property("helpContextId").toInt();
            }
        }
        entries << entry;
    }
    return entries;
}

bool frmSobre::loadCatalogue()
{
    // The callback shows the locked-record warning whenever load calls it.
    const DbError error = FunctionCatalogue::load(menuEntries(mdiMain::current()), [] {
        Prompter::current().message(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                                    Prompter::Icon::Warning);
    });
    // On error the dialog closes after the box; on success focus goes to OK.
    if (error) {
        ShowErrorBox(error);
        close();
        return false;
    }
    cmdok->setFocus();
    return true;
}

} // namespace gtr
