#pragma once

#include <QWidget>

namespace gtr {

// The start-up picture shown while the login window loads.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace gtr
