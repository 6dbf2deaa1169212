#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace gtr {

// Alignment codes of a consultation grid's cells, as the export rules name them.
enum GridAlignment { AlignLeftCentre = 1, AlignCentre = 4, AlignRightTop = 6, AlignRightCentre = 7 };

struct ExportCell {
    QString text;
    int alignment = AlignLeftCentre;
};

// What the export reads from a grid: every row (heading rows included) and, per column, its
// width in twips (0 = hidden, never written).
struct ExportGrid {
    QList<QVector<ExportCell>> rows;
    QVector<int> widthsTwips;
};

// Which screen the grid comes from: the monthly results screen has heading rules of its own.
enum class ExportSource { Other, MonthlyResults, MonthlyResultsDetailed };

struct ExportOptions {
    bool delimited = false;
    QString delimiter;
    bool removeAccents = false;
    ExportSource source = ExportSource::Other;
};

// The lines of the file for a grid, without line ends; "sep=" first for a delimited ".CSV" path.
QStringList exportLines(const ExportGrid &grid, const ExportOptions &options, const QString &path = QString());

struct ExportWrite {
    bool ok = true;
    QString message; // the box text when not ok
};
// Windows-1252 text with CR LF after every line. Written to a temporary file and renamed, so a
// failure leaves neither a partial file nor a damaged earlier one.
ExportWrite writeExportFile(const QString &path, const QStringList &lines);
QByteArray exportBytes(const QStringList &lines);

// The delimiter check of the export screen: the message when delimited without a delimiter.
QString checkDelimiter(bool delimited, const QString &delimiter);

inline QString exportFileFilters()
{
    return QStringLiteral("Todos os Arquivos (*.*)|Arquivos Texto (*.txt)|Arquivos de Troca de Dados (*.csv)");
}
inline QString noWritePermissionMessage() { return QStringLiteral("Diretorio selecionado não possui permissão de gravação"); }

} // namespace gtr
