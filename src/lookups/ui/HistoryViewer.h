#pragma once

#include "lookups/LookupRequest.h"
#include "lookups/ui/PickerDialog.h"

class QPushButton;

namespace gtr {

// A read-only list of text lines: runs the request's statement under its caption and shows the
// column Observacao of every row, one per line. The observation lines of an instalment or a
// document; AttachmentViewer is the same window, wider, for a document's attachments. Enter and
// Esc close it; F2 in the list copies the selection.
class HistoryViewer : public PickerDialog {
    Q_OBJECT
public:
    // Shows the lines modally over parent.
    static void view(Session &session, QWidget *parent, const LookupRequest &request);
    HistoryViewer(Session &session, const LookupRequest &request, QWidget *parent = nullptr);

    // The lines shown (one empty line when the query found nothing).
    QStringList lines() const;

protected:
    HistoryViewer(Session &session, const LookupRequest &request, const QString &name, const QSize &size, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void fill() override;
    void chooseRow(int) override {}

private:
    QString m_sql;
    QPushButton *cmdFim;
    bool m_placed = false;
};

class AttachmentViewer : public HistoryViewer {
    Q_OBJECT
public:
    static void view(Session &session, QWidget *parent, const LookupRequest &request);
    AttachmentViewer(Session &session, const LookupRequest &request, QWidget *parent = nullptr);
};

} // namespace gtr
