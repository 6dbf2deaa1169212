#pragma once

#include "lookups/LookupRequest.h"
#include "lookups/ui/PickerDialog.h"

#include <optional>

namespace gtr {

// An application and a category chosen together.
struct ApplicationCategory {
    QString application;
    QString category;
};

// The pair look-up: lists the applications and categories a statement returns (columns
// Aplicacao, DescAplicacao, Categoria, DescCategoria) and answers the chosen pair.
class ApplicationCategoryLookup : public PickerDialog {
    Q_OBJECT
public:
    // Opens the look-up modally over parent; nothing when it closed without a choice.
    static std::optional<ApplicationCategory> choose(Session &session, QWidget *parent, const LookupRequest &request);
    ApplicationCategoryLookup(Session &session, const LookupRequest &request, QWidget *parent = nullptr);

    // The pair chosen; empty codes while nothing was chosen.
    ApplicationCategory chosenPair() const { return m_pair; }

protected:
    void fill() override;
    void chooseRow(int row) override;

private:
    QString m_sql;
    ApplicationCategory m_pair;
};

} // namespace gtr
