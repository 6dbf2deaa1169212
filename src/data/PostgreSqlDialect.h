/*
 * Declares the PostgreSQL dialect: it names a server with its own schema, reads the clock through
 * LOCALTIMESTAMP(0), uses temporary views without a user prefix, the accent-folding upper
 * expression, multi-row inserts, the PostgreSql set-based form and scroll-cursor streaming. The
 * longer statement texts are in PostgreSqlDialect.cpp.
 */
#pragma once

#include "data/Dialect.h"

namespace gtr {

// POSTGRESQL: this module's own server dialect.
class PostgreSqlDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("POSTGRESQL"); }
    bool hasSchema() const override { return true; }
    // LOCALTIMESTAMP(0) drops fractional seconds and the time zone, giving local server time to
    // the second.
    QString serverNowExpression() const override { return QStringLiteral(" DISTINCT LOCALTIMESTAMP(0) as Agora "); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override;
    QString sqlDate(const QDate &date) const override;
    QString sqlDateTime(const QDateTime &dateTime) const override;
    QString viewQualifier(const QString &) const override { return {}; }
    bool temporaryViews() const override { return true; }
    QString listViewsSql(const QString &prefix) const override;
    bool sumsMonthsInOnePass() const override { return true; }
    // Only the SQL side is folded here; upperText keeps the base text.toUpper().
    QString upperExpression(const QString &expression) const override { return accentFoldedUpper(expression); }
    bool likeSeesTrailingBlanks() const override { return true; }
    QString trimmedCodePrefix(const QString &column, int dropped) const override;
    QString numericLiteral(const Money &value, QChar configuredSeparator) const override;
    bool multiRowInsert() const override { return true; }
    SetBasedForm setBasedForm() const override { return SetBasedForm::PostgreSql; }
    Streaming sourceStreaming() const override { return Streaming::ScrollCursor; }
    QString parkSourceSql(const QString &name, const QString &selectSql) const override;
    QString sourceBlockSql(const QString &name, qint64 from, int rows) const override;
    QString releaseSourceSql(const QString &name) const override;
    QString lockWaitSql(int ms) const override;
    QString tryTransactionLockSql(qint64 key) const override;
};

} // namespace gtr
