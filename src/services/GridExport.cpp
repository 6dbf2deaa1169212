/*
 * Turns a consultation grid into text lines and writes them out. For each row, exportLines visits
 * every visible column and asks ruleFor how the cell is laid out and whether its accents may go.
 * It then either appends the text and delimiter or pads the text to a fixed width through field.
 * exportBytes encodes the lines as Windows-1252 with CR LF, and writeExportFile commits them
 * through QSaveFile, returning the no-permission message on any failure.
 */
#include "services/GridExport.h"

#include "common/Conversions.h"
#include "common/Cp1252.h"

#include <QFileInfo>
#include <QSaveFile>

namespace gtr {

namespace {

enum class Layout { Skip, Left, Right, Centred, SevenThenRight };

struct Rule {
    Layout layout;
    bool accents; // accents removed when asked
};

// Heading rules of the monthly results screens are checked first. After that, a left-centre cell
// is always left-aligned, and named headings in the first four columns are right-aligned. Every
// other cell is centred or right-aligned.
Rule ruleFor(const ExportCell &cell, int row, int column, ExportSource source)
{
    const int a = cell.alignment;
    if (row == 0 && source == ExportSource::MonthlyResultsDetailed) {
        static const QList<int> headed = {0, 1, 4, 7, 10, 13, 16, 19};
        if (!headed.contains(column))
            return {Layout::Skip, false};
        return a == AlignLeftCentre ? Rule{Layout::Left, true} : Rule{Layout::SevenThenRight, false};
    }
    if (row == 0 && source == ExportSource::MonthlyResults)
        return a == AlignRightTop ? Rule{Layout::Right, false} : Rule{Layout::Left, true};
    if (a == AlignLeftCentre)
        return {Layout::Left, true};
    if (row == 0 && column <= 3) {
        static const QStringList rightHeadings = {"Receitas",      "Despesas",   "Saldo",          "Val. Saldo",    "Val. Receitas",
                                                  "Val. Despesas", "% Variação", "Valor Variação", "Saldo Anterior"};
        if (rightHeadings.contains(cell.text))
            return {Layout::Right, true};
        return a == AlignRightTop ? Rule{Layout::Right, false} : Rule{Layout::Left, true};
    }
    if (row == 0) {
        if (cell.text == QLatin1String("Histórico") || cell.text == QLatin1String("Nome"))
            return {Layout::Left, true};
        return a == AlignCentre ? Rule{Layout::Centred, true} : Rule{Layout::Right, true};
    }
    return a == AlignCentre ? Rule{Layout::Centred, true} : Rule{Layout::Right, true};
}

// Pads or cuts text to width w. For example, "abc" at w=5 becomes "abc  " when left-aligned, "
// abc" when right-aligned and " abc " when centred. With SevenThenRight it becomes seven blanks
// plus "  abc", 12 characters in all.
QString field(const QString &text, Layout layout, int w)
{
    const QString blanks(w, QLatin1Char(' '));
    switch (layout) {
    case Layout::Left: return (text + blanks).left(w);
    case Layout::Right: return (blanks + text).right(w);
    case Layout::Centred: return QLatin1Char(' ') + (text + blanks).left(w - 1);
    case Layout::SevenThenRight: return QString(7, QLatin1Char(' ')) + (blanks + text).right(w);
    case Layout::Skip: break;
    }
    return {};
}

} // namespace

QStringList exportLines(const ExportGrid &grid, const ExportOptions &options, const QString &path)
{
    QStringList lines;
    if (options.delimited && path.toUpper().contains(QLatin1String(".CSV")))
        lines << QStringLiteral("sep=") + options.delimiter;
    for (int r = 0; r < grid.rows.size(); ++r) {
        const QVector<ExportCell> &row = grid.rows.at(r);
        QString line;
        for (int c = 0; c < grid.widthsTwips.size(); ++c) {
            // Hidden columns are skipped. A row shorter than the width list gets default cells
            // from value(c): empty text with left-centre alignment.
            if (grid.widthsTwips.at(c) <= 0)
                continue;
            const ExportCell cell = row.value(c);
            const Rule rule = ruleFor(cell, r, c, options.source);
            if (rule.layout == Layout::Skip)
                continue;
            const QString text = options.removeAccents && rule.accents ? RemoveAccents(cell.text) : cell.text;
            // Delimited lines keep a delimiter after their last cell. Fixed columns take 4
            // characters plus one per 100 twips, so 1500 twips gives 19.
            if (options.delimited)
                line += text + options.delimiter;
            else
                line += field(text, rule.layout, 4 + grid.widthsTwips.at(c) / 100);
        }
        lines << line;
    }
    return lines;
}

QByteArray exportBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toCp1252(line) + "\r\n";
    return bytes;
}

ExportWrite writeExportFile(const QString &path, const QStringList &lines)
{
    ExportWrite result;
    QSaveFile file(path);
    // cancelWriting drops the temporary file, so the target path keeps its earlier contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(exportBytes(lines)) < 0 || !file.commit()) {
        file.cancelWriting();
        result.ok = false;
        result.message = noWritePermissionMessage();
    }
    return result;
}

QString checkDelimiter(bool delimited, const QString &delimiter)
{
    if (delimited && delimiter.trimmed().isEmpty())
        return QStringLiteral("Simbolo delimitador deverá ser informado");
    return {};
}

} // namespace gtr
