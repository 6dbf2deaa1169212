#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace gtr {

// A list report laid out in lines of a fixed-pitch block (155 characters), counted into
// pages the way every list report breaks them: a group of n lines never starts where
// counter + n reaches the lines of a page; the first page is never preceded by an empty one.
// The pages are then painted by the report writer (WidgetReportWriter).
class ListReport {
public:
    static constexpr int BlockColumns = 155;
    static constexpr int NoPageYet = 9999;

    // Prints the page heading on the report and answers the lines it used.
    using Heading = std::function<int(ListReport &report)>;

    struct Op {
        enum Kind { Text, Rule, Gap, Down } kind;
        QString text; // Text: the whole line, 155 characters at most
    };

    ListReport(int linesPerPage, Heading heading);

    // Before a group of n lines: starts a page (with its heading) when the group does not fit.
    void need(int lines);
    // One printed line with texts at 1-based columns; without texts an empty line.
    void line(const QList<std::pair<int, QString>> &texts = {});
    // A rule across the block at the current position, then a tenth of a line of space.
    void rule();
    // One line height of space without text.
    void down();
    // The line counter grows as each report counts its groups.
    void count(int lines) { m_counter += lines; }
    int counter() const { return m_counter; }
    int linesPerPage() const { return m_linesPerPage; }
    int pageNumber() const { return int(m_pages.size()); }
    // The page number as headings print it: thousands grouped, right-aligned in 5 columns.
    QString pageNumberText() const;
    const QList<QList<Op>> &pages() const { return m_pages; }
    // The texts of every page, one string per printed line (for checks and previews).
    QStringList pageTexts(int page) const;

    // text right-aligned in width characters (longer texts keep their end), as amounts print.
    static QString right(const QString &text, int width);
    // line with text written over it from the 1-based column on.
    static QString placed(const QString &line, int column, const QString &text);

private:
    void startPage();

    int m_linesPerPage;
    Heading m_heading;
    int m_counter = NoPageYet;
    QList<QList<Op>> m_pages;
};

} // namespace gtr
