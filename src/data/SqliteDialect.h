/*
 * Declares the SQLite dialect. Most of its answers are inline constants, while the literal
 * builders, the view listing, the parked-source statements and the lock wait are built in the
 * matching source. parkSourceSql creates the temporary table under the bare name. sourceBlockSql
 * and releaseSourceSql then reach it through parkedTableName's "temp." qualifier.
 */
#pragma once

#include "data/Dialect.h"

namespace gtr {

// SQLITE: this module's own embedded dialect. Dates and date-times are the text
// "YYYY-MM-DD HH:MM:SS", so text comparison orders them.
class SqliteDialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("SQLITE"); }
    bool hasSchema() const override { return true; }
    QString serverNowExpression() const override { return QStringLiteral(" DISTINCT DATETIME('now','localtime') as Agora "); }
    QString sqlToday(const QDate &workstationToday = QDate::currentDate()) const override;
    QString sqlDate(const QDate &date) const override;
    QString sqlDateTime(const QDateTime &dateTime) const override;
    bool needsRealDivision() const override { return true; }
    bool castsNumericForReading() const override { return true; }
    QString viewQualifier(const QString &) const override { return {}; }
    bool grantsObjects() const override { return false; }
    bool temporaryViews() const override { return true; }
    QString listViewsSql(const QString &prefix) const override;
    // The argument must already carry its parentheses, because each arm selects from it as a
    // subquery.
    QString unionArm(const QString &parenthesisedSelect) const override { return QStringLiteral(" SELECT * FROM") + parenthesisedSelect; }
    QString upperExpression(const QString &expression) const override { return accentFoldedUpper(expression); }
    QString upperText(const QString &text) const override { return asciiAndAccentUpper(text); }
    bool likeSeesTrailingBlanks() const override { return true; }
    QString numericLiteral(const Money &value, QChar configuredSeparator) const override;
    bool multiRowInsert() const override { return true; }
    SetBasedForm setBasedForm() const override { return SetBasedForm::Sqlite; }
    Streaming sourceStreaming() const override { return Streaming::ParkedTable; }
    QString parkSourceSql(const QString &name, const QString &selectSql) const override;
    QString sourceBlockSql(const QString &name, qint64 from, int rows) const override;
    QString releaseSourceSql(const QString &name) const override;
    // CREATE TEMP TABLE puts the table in SQLite's temp schema, so this qualified name reaches the
    // table that parkSourceSql made.
    QString parkedTableName(const QString &name) const override { return QStringLiteral("temp.") + name; }
    QString lockWaitSql(int ms) const override;
    // busy_timeout is a setting of the connection, so it stays in force after the transaction
    // ends.
    bool lockWaitOutlivesTransaction() const override { return true; }
    bool writeLockByWriting() const override { return true; }
};

} // namespace gtr
