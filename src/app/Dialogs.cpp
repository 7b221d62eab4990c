/*
 * Builds the tip, about and credits dialogs in code, with layouts that size them to their content.
 * The tip dialog owns a TipOfTheDay, which supplies the text and the check box state and receives
 * the box's final state when the dialog is accepted. The other two hold fixed text and keep no
 * state of their own.
 */
#include "Dialogs.h"

#include "documents/TipOfTheDay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef STRADEL_VERSION
// Used only when the build defines no version, so that this file still compiles.
#define STRADEL_VERSION "0.0"
#endif

TipDialog::TipDialog(IProfile& profile, const QString& tipsPath, QWidget* parent)
    : QDialog(parent), m_Tips(std::make_unique<TipOfTheDay>(profile, tipsPath.toStdString())) {
    setWindowTitle("Tip of the Day");
    auto* layout = new QVBoxLayout(this);
    auto* area = new QFrame(this);
    // A plain frame does not paint its palette's background unless told to. White and black are
    // set as a pair, so the tip stays readable under a dark theme, and the labels inside inherit
    // them.
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    area->setPalette(pal);
    area->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(area);
    auto* bulb = new QLabel(area);
    bulb->setPixmap(QIcon(":/icons/bulb.svg").pixmap(48, 48));
    bulb->setAlignment(Qt::AlignTop);
    bulb->setAccessibleName("Light bulb");
    row->addWidget(bulb);
    auto* column = new QVBoxLayout;
    auto* heading = new QLabel("Did you know...", area);
    QFont big = heading->font();
    big.setBold(true);
    // Scales the user's own font instead of fixing a size: 10 points become 13.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);
    column->addWidget(heading);
    m_Text = new QLabel(QString::fromStdString(m_Tips->Text()), area);
    m_Text->setWordWrap(true);
    m_Text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_Text->setMinimumSize(320, 100);
    // A label is read by its text; a name of its own would hide the tip.
    m_Text->setAccessibleDescription("Tip");
    column->addWidget(m_Text, 1);
    row->addLayout(column, 1);
    layout->addWidget(area, 1);

    auto* buttons = new QHBoxLayout;
    m_Startup = new QCheckBox("&Show Tips on StartUp", this);
    m_Startup->setChecked(m_Tips->ShowAtStartupChecked());
    buttons->addWidget(m_Startup);
    buttons->addStretch(1);
    m_Next = new QPushButton("&Next Tip", this);
    // With no tips file opened there is nothing to step through, so the button stays disabled.
    m_Next->setEnabled(m_Tips->FileOpened());
    // The tip object moves on first and the label is then filled from it; the label does not
    // follow by itself.
    connect(m_Next, &QPushButton::clicked, this, [this] {
        m_Tips->NextTip();
        m_Text->setText(QString::fromStdString(m_Tips->Text()));
    });
    buttons->addWidget(m_Next);
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);
    // Close goes through accept(), which stores the check box. Escape and the title bar's close
    // button take QDialog's reject() path and store nothing.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// Defined here, where TipOfTheDay is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
TipDialog::~TipDialog() = default;

QString TipDialog::TipText() const {
    return m_Text->text();
}

// The box is handed over before the base class ends the dialog, so the choice is recorded by the
// time exec() returns.
void TipDialog::accept() {
    m_Tips->Accept(m_Startup->isChecked());
    QDialog::accept();
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Ravola Stradel");
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/icons/stradel-editor.svg").pixmap(64, 64));
    icon->setAccessibleName("Ravola Stradel icon");
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel("Ravola Stradel Version", this));
    auto* version = new QLabel(QString("%1").arg(STRADEL_VERSION), this);
    // The object name lets the label be found with findChild without relying on its text.
    version->setObjectName("version");
    version->setAccessibleDescription("Version");
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(version);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addStretch(1);
    column->addWidget(ok);
    layout->addLayout(column, 1);
}

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Object Editor Credits");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Credits", this);
    auto* grid = new QVBoxLayout(group);
    // Captures the local group and grid by reference, so it must not be kept beyond this
    // constructor.
    auto bold = [&](const char* text) {
        auto* l = new QLabel(text, group);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        grid->addWidget(l);
    };
    bold("Programme Development:");
    grid->addWidget(new QLabel("The Stradel developers", group));
    bold("Thank you to the Following....");
    grid->addWidget(new QLabel("Everyone who took track files apart and wrote down what they found",
                               group));
    bold("Additional Thanks:");
    grid->addWidget(new QLabel("The modders who test each build", group));
    layout->addWidget(group);
    auto* thanks = new QPushButton("Thank You", this);
    thanks->setDefault(true);
    connect(thanks, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(thanks, 0, Qt::AlignRight);
}
