/*
 * Turns export grids into an .xlsx workbook through libxlsxwriter. regionalAmount decides for each
 * cell whether its text becomes a number. xlsxSheetName makes each sheet name acceptable and
 * unique among the names already used, and writeSheet puts one grid on one sheet, using three
 * formats shared by the whole workbook. writeXlsxFile writes under a scratch name in the target's
 * folder and renames that file over the target only when every step succeeded.
 */
#include "services/XlsxExport.h"

#include "common/Conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <xlsxwriter.h>

namespace gtr {

std::optional<double> regionalAmount(const QString &text)
{
    // The pattern takes an optional minus, an integer part either grouped by dots in threes or
    // plain digits, a comma and exactly two decimals. "1.234,56" becomes 1234.56, while "1234,5"
    // and "1.23,45" do not match.
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+),(\\d{2})$"));
    const QRegularExpressionMatch m = amount.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2);
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const double value = (digits + QLatin1Char('.') + m.captured(3)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return m.captured(1).isEmpty() ? value : -value;
}

bool isSpreadsheetPath(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0; }

QString xlsxSheetName(const QString &wanted, const QStringList &taken)
{
    QString base = wanted;
    // Each forbidden character becomes a blank before trimming, so "Jan/Fev" becomes "Jan Fev".
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    base.replace(forbidden, QStringLiteral(" "));
    base = base.trimmed();
    // An apostrophe may not open or close a sheet name.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Planilha");
    base = base.left(31);
    QString name = base;
    // Taken names compare without case, and the base is cut so that base and suffix fit in 31
    // characters. With "Vendas" taken the result is "Vendas (2)", and with that one taken too,
    // "Vendas (3)".
    for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(31 - int(suffix.size())) + suffix;
    }
    return name;
}

namespace {

// Width in characters of a column holding these texts.
double columnWidth(int longest) { return qBound(4, longest + 2, 80); }

bool writeSheet(lxw_workbook *book, const XlsxSheet &sheet, const QString &name, bool removeAccents, lxw_format *bold, lxw_format *amount,
                lxw_format *boldAmount)
{
    lxw_worksheet *ws = workbook_add_worksheet(book, name.toUtf8().constData());
    if (!ws)
        return false;
    const ExportGrid &grid = sheet.grid;
    const int rows = int(grid.rows.size());
    QList<int> shown;
    // Only columns with a positive width are exported, written side by side, so a hidden column
    // shifts the later ones one place left; rows keep their grid index.
    for (int c = 0; c < grid.widthsTwips.size(); ++c)
        if (grid.widthsTwips.at(c) > 0)
            shown << c;
    QVector<int> longest(shown.size(), 0);
    for (int r = 0; r < rows; ++r) {
        const QVector<ExportCell> &row = grid.rows.at(r);
        const bool strong = r < sheet.headingRows || r >= rows - sheet.totalRows;
        for (int i = 0; i < shown.size(); ++i) {
            // value() gives an empty cell for a row shorter than the grid, and empty cells are
            // left unwritten.
            const QString text = row.value(shown.at(i)).text;
            if (text.isEmpty())
                continue;
            // Widths count the characters of the text as the grid shows it, before any accents are
            // removed.
            longest[i] = qMax(longest.at(i), int(text.size()));
            const auto number = regionalAmount(text);
            lxw_error e;
            // Heading texts such as "2024" stay text: only the body and totals hold amounts.
            if (number && r >= sheet.headingRows)
                e = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(i), *number, strong ? boldAmount : amount);
            else
                e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(i),
                                           (removeAccents ? RemoveAccents(text) : text).toUtf8().constData(), strong ? bold : nullptr);
            // The first cell that fails to write ends the sheet, and through the caller the whole
            // export.
            if (e != LXW_NO_ERROR)
                return false;
        }
    }
    for (int i = 0; i < shown.size(); ++i)
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), columnWidth(longest.at(i)), nullptr);
    if (sheet.headingRows > 0)
        worksheet_freeze_panes(ws, lxw_row_t(sheet.headingRows), 0);
    return true;
}

} // namespace

ExportWrite writeXlsxFile(const QString &path, const QList<XlsxSheet> &sheets, bool removeAccents)
{
    ExportWrite result;
    const QFileInfo target(path);
    // A name beside the target, so the rename stays on one file system.
    QString scratch;
    {
        // Opening reserves a unique hidden name beside the target, built from the target's name
        // and a random suffix. The temporary file is removed when the block ends, which leaves
        // only the name for the workbook to create.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!target.absoluteDir().exists() || !reserve.open()) {
            result.ok = false;
            result.message = noWritePermissionMessage();
            return result;
        }
        scratch = reserve.fileName();
    }
    const QByteArray scratchName = QFile::encodeName(scratch);
    lxw_workbook_options options = {};
    options.constant_memory = 0;
    lxw_workbook *book = workbook_new_opt(scratchName.constData(), &options);
    bool ok = book != nullptr;
    if (ok) {
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        const QByteArray numberFormat = xlsxAmountFormat().toLatin1();
        lxw_format *amount = workbook_add_format(book);
        format_set_num_format(amount, numberFormat.constData());
        lxw_format *boldAmount = workbook_add_format(book);
        format_set_num_format(boldAmount, numberFormat.constData());
        format_set_bold(boldAmount);
        QStringList taken;
        for (const XlsxSheet &sheet : sheets) {
            const QString name = xlsxSheetName(sheet.name, taken);
            taken << name;
            ok = ok && writeSheet(book, sheet, name, removeAccents, bold, amount, boldAmount);
        }
        // An empty list still gets one sheet, with the library's default name.
        if (sheets.isEmpty())
            ok = ok && workbook_add_worksheet(book, nullptr) != nullptr;
        // Closing writes the file; it also frees the workbook when the writing failed.
        ok = workbook_close(book) == LXW_NO_ERROR && ok;
    }
    // The rename runs only when everything was written; any failure removes the scratch file and
    // leaves the target as it was.
    if (!ok || std::rename(scratchName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(scratch);
        result.ok = false;
        result.message = noWritePermissionMessage();
    }
    return result;
}

} // namespace gtr
