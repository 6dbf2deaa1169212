#pragma once

#include "rules/BulkRules.h"

#include <QDate>
#include <QList>
#include <QString>

namespace gtr {

// Width of a business-unit code: typed units are padded to it, and browsing compares with it.
constexpr int UnitWidth = 8;

// The statement texts of the categories to disregard (CATEGORIAGTR) and of their copy to the
// default unit of other companies. Codes are padded and quoted here.
namespace CategoryStatements {
QString find(const QString &company, const QString &unit, const QString &category);
QString insert(const QString &company, const QString &unit, const QString &category, const QDate &serverDate, const QString &matricula,
               const Dialect &dialect);
QString remove(const QString &company, const QString &unit, const QString &category);
QString grid(const QString &company, const QString &unit);
// The next (or previous) unit with rows after unit, padded to the unit's width: padded wider,
// a stored unit would sort below its own padded text and "previous" would find it again.
QString browse(const QString &company, const QString &unit, bool next);
QString unitLookup(const QString &company);
QString usedUnitLookup(const QString &company);

QString defaultUnit(const QString &company);
QString permittedCompanies(const QString &company, const QString &initial, const QString &final_, const QString &matricula);
QString targetCompanies(const QString &company, const QString &initial, const QString &final_, const QString &matricula);
QString copyToCompany(const QString &target, const QString &targetUnit, const QDate &serverDate, const QString &matricula,
                      const QString &company, const QString &sourceUnit, const Dialect &dialect);
QString companyLookup(const QString &matricula);
} // namespace CategoryStatements

// Reads and writes CATEGORIAGTR for one company.
class DisregardedCategories {
public:
    explicit DisregardedCategories(Session &session);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    bool exists(const QString &company, const QString &unit, const QString &category, DbError *error = nullptr);
    DbError insert(const QString &company, const QString &unit, const QString &category, const QString &matricula);
    DbError remove(const QString &company, const QString &unit, const QString &category);

    struct Row {
        QString category;
        QString name;
        QString group; // "D" / "R"
        QDate date;
        QString user;
    };
    QList<Row> rows(const QString &company, const QString &unit, DbError *error = nullptr);

    struct Browsed {
        bool found = false;
        QString unit; // the unit reached, or the wrap value when the table has no rows
        QString category;
        DbError error;
    };
    Browsed browse(const QString &company, const QString &unit, bool next);

    // The company's unit with the lowest code; 8 blanks when it has none. A read error is shown
    // in the error box naming the company, and the answer is blank.
    QString defaultUnit(const QString &company);

    // The rows of the company's default unit added to the default unit of every other company of
    // the range the user holds a permission in, all in one transaction. emptyMessage is set when
    // the user has no permitted company in the range; handled lists the companies copied to.
    BulkOutcome copyToCompanies(const QString &company, const QString &initial, const QString &final_, const QString &matricula);

private:
    const Dialect &dialect() const;

    Session &m_session;
    DbSession &m_db;
    std::function<QDateTime()> m_clock;
};

} // namespace gtr
