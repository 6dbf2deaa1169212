/*
 * Collects typed pointers to the child widgets and actions that tests drive in the login, export
 * and help windows, looked up by object name with QObject::findChild. Each struct does all its
 * lookups once in its constructor, so a control is null when the window has no child of that name
 * and type. The free functions only wrap construction, and the pointer overloads dereference their
 * argument first.
 */
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>

namespace gtr {

// The controls of the shell's windows that tests drive, found by their suite names.

struct LoginControls {
    // findChild searches all descendants recursively, so controls nested in layouts or frames
    // still resolve; if several children share a name, it returns one of them.
    explicit LoginControls(const QWidget &w)
        : flConexao(w.findChild<QListWidget *>(QStringLiteral("flConexao"))), txtNome(w.findChild<QLineEdit *>(QStringLiteral("txtNome"))),
          txtSenha(w.findChild<QLineEdit *>(QStringLiteral("txtSenha"))),
          cboEmpresa(w.findChild<QComboBox *>(QStringLiteral("cboEmpresa"))),
          cmdAlterarSenha(w.findChild<QPushButton *>(QStringLiteral("cmdAlterarSenha"))),
          lblNomeEmpresa(w.findChild<QLabel *>(QStringLiteral("lblNomeEmpresa"))),
          mnuConfig(w.findChild<QAction *>(QStringLiteral("mnuConfig"))), mnuSai(w.findChild<QAction *>(QStringLiteral("mnuSai")))
    {
    }
    // Plain non-owning pointers, captured at construction: they do not track controls added later,
    // and they dangle once the window's children are destroyed.
    QListWidget *flConexao;
    QLineEdit *txtNome, *txtSenha;
    QComboBox *cboEmpresa;
    QPushButton *cmdAlterarSenha;
    QLabel *lblNomeEmpresa;
    QAction *mnuConfig, *mnuSai;
};
inline LoginControls loginControls(const QWidget &w) { return LoginControls(w); }
// Dereferences w, so passing a null window is undefined behaviour rather than a set of null
// controls.
inline LoginControls loginControls(const QWidget *w) { return LoginControls(*w); }

struct ExportControls {
    // Looked up the same way as the login controls; a missing or differently typed child leaves
    // its field null.
    explicit ExportControls(const QWidget &w)
        : txtArqLog(w.findChild<QLineEdit *>(QStringLiteral("txtArqLog"))),
          chkSemAcento(w.findChild<QCheckBox *>(QStringLiteral("chkSemAcento"))),
          chkDelimitar(w.findChild<QCheckBox *>(QStringLiteral("chkDelimitar"))),
          txtDelimitador(w.findChild<QLineEdit *>(QStringLiteral("txtDelimitador"))),
          cmdIncluir(w.findChild<QPushButton *>(QStringLiteral("cmdIncluir"))),
          cmdLimpar(w.findChild<QPushButton *>(QStringLiteral("cmdLimpar"))), cmdFim(w.findChild<QPushButton *>(QStringLiteral("cmdFim")))
    {
    }
    QLineEdit *txtArqLog;
    QCheckBox *chkSemAcento, *chkDelimitar;
    QLineEdit *txtDelimitador;
    QPushButton *cmdIncluir, *cmdLimpar, *cmdFim;
};
inline ExportControls exportControls(const QWidget &w) { return ExportControls(w); }
inline ExportControls exportControls(const QWidget *w) { return ExportControls(*w); }

struct HelpControls {
    // txtPagina is looked up as a QTextBrowser, so a child of that name with another type leaves
    // it null.
    explicit HelpControls(const QWidget &w)
        : cmdVoltar(w.findChild<QPushButton *>(QStringLiteral("cmdVoltar"))),
          cmdAvancar(w.findChild<QPushButton *>(QStringLiteral("cmdAvancar"))),
          cmdIndice(w.findChild<QPushButton *>(QStringLiteral("cmdIndice"))),
          cmdNavegador(w.findChild<QPushButton *>(QStringLiteral("cmdNavegador"))),
          txtPagina(w.findChild<QTextBrowser *>(QStringLiteral("txtPagina")))
    {
    }
    QPushButton *cmdVoltar, *cmdAvancar, *cmdIndice, *cmdNavegador;
    QTextBrowser *txtPagina;
};
inline HelpControls helpControls(const QWidget &w) { return HelpControls(w); }
inline HelpControls helpControls(const QWidget *w) { return HelpControls(*w); }

} // namespace gtr
