/*
 * Collects a list report as pages of drawing operations. need decides page breaks from the line
 * counter, and line, rule and down append to the last page, opening the first page when there is
 * none. The counter moves only through a page's heading and count, so each report must count its
 * own groups.
 */
#include "services/ReportLayout.h"

#include <QStringList>

namespace gtr {

ListReport::ListReport(int linesPerPage, Heading heading) : m_linesPerPage(linesPerPage), m_heading(std::move(heading)) {}

void ListReport::startPage()
{
    m_pages.append(QList<Op>());
    // The page is appended before the heading runs, so the heading's lines land on it; without a
    // heading the counter restarts at 0.
    m_counter = m_heading ? m_heading(*this) : 0;
}

void ListReport::need(int lines)
{
    if (m_counter + lines >= m_linesPerPage || m_pages.isEmpty())
        startPage();
}

void ListReport::line(const QList<std::pair<int, QString>> &texts)
{
    if (m_pages.isEmpty())
        startPage();
    QString text;
    for (const auto &[column, value] : texts)
        text = placed(text, column, value);
    m_pages.last().append(Op{Op::Text, text});
}

void ListReport::rule()
{
    if (m_pages.isEmpty())
        startPage();
    m_pages.last().append(Op{Op::Rule, {}});
    m_pages.last().append(Op{Op::Gap, {}});
}

void ListReport::down()
{
    if (m_pages.isEmpty())
        startPage();
    m_pages.last().append(Op{Op::Down, {}});
}

QStringList ListReport::pageTexts(int page) const
{
    QStringList out;
    for (const Op &op : m_pages.value(page))
        if (op.kind == Op::Text)
            out << op.text;
    return out;
}

QString ListReport::pageNumberText() const
{
    QString page = QString::number(pageNumber());
    // A dot goes in every three digits from the right: 1234 becomes "1.234", and 7 stays "7" and
    // is then padded to "    7".
    for (qsizetype i = page.size() - 3; i > 0; i -= 3)
        page.insert(i, QLatin1Char('.'));
    return right(page, 5);
}

QString ListReport::right(const QString &text, int width)
{
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString ListReport::placed(const QString &line, int column, const QString &text)
{
    QString out = line;
    const int start = column - 1;
    if (out.size() < start)
        out += QString(start - out.size(), QLatin1Char(' '));
    // Overwrites text.size() characters from start and grows the line when the text runs past its
    // end, so placed("AB", 5, "XY") gives "AB  XY".
    out.replace(start, text.size(), text);
    return out.left(BlockColumns);
}

} // namespace gtr
