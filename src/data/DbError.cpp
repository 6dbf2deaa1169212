#include "DbError.h"

#include "Prompter.h"
#include "SessionContext.h"

#include <QStringList>

namespace gtr {

DbError moduleError(int number, const QString &description)
{
    DbError e;
    e.number = number;
    e.description = description;
    e.source = productCode();
    return e;
}

int mapDriverError(const QString &sqlState, const QString &nativeCode, const QString &text)
{
    const QString state = sqlState.toUpper();
    // PostgreSQL: lock not available, deadlock, serialization failure; ODBC: time-out.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001")
        || state == QLatin1String("HYT00"))
        return ErrRecordLocked;
    if (state == QLatin1String("23503"))
        return ErrDeleteRefused;
    // SQLite reports its own result codes as native codes under a generic state.
    const QStringList natives = nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &n : natives) {
        const int code = n.trimmed().toInt() & 0xff; // extended codes keep the primary in the low byte
        if (code == 5 || code == 6)
            return ErrRecordLocked;
    }
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("violates foreign key constraint"), Qt::CaseInsensitive))
        return ErrDeleteRefused;
    if (text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive))
        return ErrRecordLocked;
    return ErrServerFailed;
}

QString errorBoxText(const DbError &error, const QString &extra, const QString &programName)
{
    const QChar cr(13);
    QString text = QStringLiteral("Error #  ") + QString::number(error.number) + cr
        + QStringLiteral("    ") + error.description + cr
        + QStringLiteral("    (Origem : ") + error.source + QLatin1Char(')') + cr
        + QStringLiteral("  (Programa : ") + programName + QLatin1Char(')') + cr;
    if (!extra.trimmed().isEmpty())
        text += QStringLiteral("  ") + extra + QLatin1Char(' ') + cr;
    return text;
}

QString ShowErrorBox(const DbError &error, const QString &extra)
{
    const QString text = errorBoxText(error, extra, handOff().activeFormName);
    Prompter::current().message(text, Prompter::Icon::Critical);
    return text;
}

} // namespace gtr
