#pragma once

#include "data/DbSession.h"

#include <QDate>
#include <functional>

namespace gtr {

// Fills an empty schema with the deterministic demo data set; scale multiplies the volume
// of payables, receivables and bank movements (values below 1 count as 1). Everything is
// written in one transaction: on an error nothing is left behind. The users and passwords
// are listed in DemoData.cpp. passwordRenewal is the day the usable demo users renewed their
// passwords (invalid: the fixed 16/11/2026); the expired user renewed four months and a day
// before it.
DbError generateDemoData(DbSession &session, const Dialect &dialect, int scale = 1,
                         const std::function<void(const QString &)> &progress = {}, const QDate &passwordRenewal = QDate());

// The fixed "today" of the data set: movements cover its month, up to it, and the six before.
QDate demoToday();

} // namespace gtr
