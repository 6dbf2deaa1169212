#pragma once

#include "lookups/LookupRequest.h"

#include <QDialog>

class QPlainTextEdit;

namespace gtr {

class Session;

// One long text (a message body) in a locked, scrolling box: the first column of the first row
// of the request's statement, under its caption. Control characters, line breaks included,
// show as blanks. Esc and "&Voltar" close it.
class VariableTextViewer : public QDialog {
    Q_OBJECT
public:
    // Shows the text modally over parent.
    static void view(Session &session, QWidget *parent, const LookupRequest &request);
    VariableTextViewer(Session &session, const LookupRequest &request, QWidget *parent = nullptr);

    QString text() const;

private:
    void load(const QString &sql);

    Session &m_session;

    QPlainTextEdit *txtObservacoes;
};

} // namespace gtr
