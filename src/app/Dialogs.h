#pragma once

#include <QDialog>
#include <memory>

class IProfile;
class QCheckBox;
class QLabel;
class QPushButton;
class TipOfTheDay;

// "Tip of the Day": the tip text beside a light bulb, the start-up check box, Next Tip, Close.
class TipDialog : public QDialog {
    Q_OBJECT
public:
    TipDialog(IProfile& profile, const QString& tipsPath, QWidget* parent = nullptr);
    ~TipDialog() override;
    QString TipText() const;
    QCheckBox* StartupBox() const { return m_Startup; }
    QPushButton* NextButton() const { return m_Next; }

    void accept() override;

private:
    std::unique_ptr<TipOfTheDay> m_Tips;
    QLabel* m_Text;
    QCheckBox* m_Startup;
    QPushButton* m_Next;
};

// About: the icon, "Ravola Stradel Version" and the build's version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

// "Object Editor Credits".
class CreditsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreditsDialog(QWidget* parent = nullptr);
};
