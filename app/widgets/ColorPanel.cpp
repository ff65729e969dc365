#include "app/widgets/ColorPanel.h"

#include <QColorDialog>
#include <QSignalBlocker>
#include <QWidget>

ColorPanel::ColorPanel(QWidget* owner, const QString& name) : QObject(owner), mOwner(owner) { setObjectName(name); }

void ColorPanel::Open(const QColor& initial, const QString& prompt, const QRect& frame) {
  if (mDialog.isNull()) {
    mDialog = new QColorDialog(mOwner);
    mDialog->setObjectName(objectName());
    mDialog->setOption(QColorDialog::ShowAlphaChannel, false);
    // Qt's own dialog reports every colour the user moves to; a desktop's
    // native one may report only the final choice.
    mDialog->setOption(QColorDialog::DontUseNativeDialog, true);
    mDialog->setModal(false);
    // Each colour the user moves to is reported, as the panel does.
    connect(mDialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
      mBrowsed = true;
      emit ColorSelected(color);
    });
    // The colours browsed to have been taken one by one; closing without a
    // choice has them undone.
    connect(mDialog, &QDialog::rejected, this, [this] {
      if (!mBrowsed) return;
      mBrowsed = false;
      emit Cancelled(mInitial);
    });
  }
  mInitial = initial;
  mBrowsed = false;
  {
    // Setting the start colour is no choice of the user's.
    const QSignalBlocker quiet(mDialog);
    mDialog->setCurrentColor(initial);
  }
  mDialog->setWindowTitle(prompt);
  mDialog->setGeometry(frame);
  mDialog->show();
}

QColorDialog* ColorPanel::Dialog() const { return mDialog.data(); }

bool ColorPanel::IsOpen() const { return !mDialog.isNull() && mDialog->isVisible(); }
