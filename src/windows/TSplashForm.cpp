/*
 * Login dialog that also carries the start-up artwork. The constructor only builds widgets, the
 * connection object and the built-in messages. FormCreate must run before the dialog is shown: it
 * connects (through the repair dialog if needed), runs the first-start assistant and creates
 * `login_`. Without a successful FormCreate, `login_` stays null and both FormShow and OK do
 * nothing. On first show the language is loaded and the user names are listed; OK signs in, and on
 * success it stores the user and accepts. `exitCode_` tells the caller how to end when FormCreate
 * returns false.
 */
#include "windows/TSplashForm.h"

#include "engine/DatabaseError.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/LanguageSession.h"
#include "i18n/QtOwnTexts.h"
#include "settings/ProgramFolder.h"
#include "widgets/DesktopAlert.h"
#include "widgets/FormTranslator.h"
#include "windows/FirstStartAssistant.h"
#include "windows/TCheckDBConnection.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

// The connection is named "Training" and reads the given settings path. The messages start as the
// built-in login texts, which loadLanguage may later replace.
TSplashForm::TSplashForm(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), database_(QStringLiteral("Training"), settingsPath),
      messages_(BuiltInMessages::loginWindow()) {
    setObjectName(QStringLiteral("TSplashForm"));
    buildLayout();
    alert_ = new DesktopAlert(this);
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::buildLayout() {
    setWindowTitle(QStringLiteral("Skillory"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Every child below is placed at absolute pixel positions inside this fixed square.
    setFixedSize(344, 344);
    setCursor(Qt::PointingHandCursor);

    // The password box comes first in the tab order and has the focus first.
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("PasswordEdit"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setGeometry(206, 268, 130, 18);
    password_->setAccessibleName(QStringLiteral("Password"));
    connect(password_, &QLineEdit::returnPressed, this, &TSplashForm::OKButtonClick);

    userName_ = new QComboBox(this);
    userName_->setObjectName(QStringLiteral("UserNameBox"));
    userName_->setEditable(true);
    userName_->setInsertPolicy(QComboBox::NoInsert);
    // This starting text is kept when FormShow adds the stored names.
    userName_->setEditText(QStringLiteral("Admin"));
    userName_->setGeometry(206, 231, 129, userName_->sizeHint().height());
    userName_->setAccessibleName(tr("User name"));

    // Every picture button sits at the same height, inside the light band paintEvent draws along
    // the bottom.
    const auto pictureButton = [this](const QString& name, QStyle::StandardPixmap icon, int left,
                                      const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setGeometry(left, 292, 41, 33);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        return button;
    };
    okButton_ =
        pictureButton(QStringLiteral("OKButton"), QStyle::SP_DialogApplyButton, 223, QStringLiteral("OK"));
    cancelButton_ = pictureButton(QStringLiteral("CancelButton"), QStyle::SP_DialogCancelButton, 266,
                                  QStringLiteral("Cancel"));
    connect(okButton_, &QToolButton::clicked, this, &TSplashForm::OKButtonClick);
    connect(cancelButton_, &QToolButton::clicked, this, &QDialog::reject);

    productLine_ = new QLabel(QStringLiteral("Skillory"), this);
    productLine_->setObjectName(QStringLiteral("ProductLabel"));
    QFont bold = productLine_->font();
    bold.setBold(true);
    productLine_->setFont(bold);
    productLine_->move(12, 297);
    productLine_->adjustSize();

    // The texts on the artwork are labels, so that a language can give them its own words.
    const auto artworkText = [this](const QString& name, const QString& text, const QRect& place,
                                    Qt::Alignment alignment, const QColor& colour, int pointSize) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setGeometry(place);
        label->setAlignment(alignment);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
        return label;
    };
    artworkText(QStringLiteral("TaglineLabel"), tr("Staff training, well run"), QRect(0, 120, 344, 24),
                Qt::AlignCenter, Qt::white, 10);
    const QColor captionColour(0xdd, 0xe6, 0xf0);
    artworkText(QStringLiteral("UserNameLabel"), tr("User name"), QRect(60, 231, 140, 22),
                Qt::AlignRight | Qt::AlignVCenter, captionColour, font().pointSize())
        ->setBuddy(userName_);
    artworkText(QStringLiteral("PasswordLabel"), QStringLiteral("Password"), QRect(60, 266, 140, 22),
                Qt::AlignRight | Qt::AlignVCenter, captionColour, font().pointSize())
        ->setBuddy(password_);

    translatorLine_ = new QLabel(this);
    translatorLine_->setObjectName(QStringLiteral("TranslatorLabel"));
    translatorLine_->setGeometry(12, 326, 205, translatorLine_->sizeHint().height());

    // Tab order runs password, user name, OK, Cancel, matching the focus the password box gets
    // first.
    setTabOrder(password_, userName_);
    setTabOrder(userName_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    password_->setFocus();

    // Centres the window on the primary screen's free area; with no screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*) {
    // The artwork is drawn rather than shipped: a calm gradient, the product name and the
    // captions of the two boxes.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painting order matters: the gradient first, then translucent circles, then the title. The
    // light band is drawn last so it covers the circles behind the buttons.
    QLinearGradient gradient(0, 0, 344, 349);
    gradient.setColorAt(0, QColor(0x23, 0x5a, 0x8c));
    gradient.setColorAt(0.6, QColor(0x12, 0x33, 0x55));
    gradient.setColorAt(1, QColor(0x0a, 0x1c, 0x30));
    painter.fillRect(QRect(0, 0, 344, 349), gradient);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 22));
    painter.drawEllipse(QPoint(290, 60), 110, 110);
    painter.drawEllipse(QPoint(60, 150), 70, 70);

    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 70, 344, 50), Qt::AlignCenter, QStringLiteral("Skillory"));

    painter.fillRect(QRect(0, 286, 344, 58), QColor(255, 255, 255, 235));
}

bool TSplashForm::connectWithRepair() {
    try {
        // The first attempt. Only ConnectionError leads to the repair dialog; any other exception
        // leaves this method.
        database_.open();
        return true;
    } catch (const ConnectionError&) {
        // The repair dialog decides; it ends the program when it cannot connect either.
    }
    {
        // The repair dialog is scoped to this block, so it is destroyed before the second attempt.
        // If its FormCreate returns false, the program ends with the repair dialog's exit code.
        TCheckDBConnection repair(database_.settingsPath(), database_.settingsTable().current(), this);
        if (!repair.FormCreate()) {
            exitCode_ = TCheckDBConnection::ExitCode;
            return false;
        }
    }
    try {
        // The second attempt uses whatever settings the repair dialog left. Failing again shows
        // the error and ends with the same exit code.
        database_.open();
        return true;
    } catch (const ConnectionError& e) {
        QMessageBox::critical(this, QStringLiteral("Skillory"), e.text());
        exitCode_ = TCheckDBConnection::ExitCode;
        return false;
    }
}

bool TSplashForm::FormCreate() {
    if (!connectWithRepair())
        return false;
    try {
        // The assistant returning false ends the program with code 0, unlike the database failures
        // below.
        if (!FirstStartAssistant::run(database_, messages_, this)) {
            exitCode_ = 0;
            return false;
        }
        login_ = std::make_unique<LoginService>(database_.database(), database_.dialect());
        // Any failure here leaves `login_` set, but FormCreate returns false, so the caller ends
        // the program.
        login_->userNames(); // opening the tables: a database without them fails here, not at OK
    } catch (const DatabaseError& e) {
        QMessageBox::critical(this, QStringLiteral("Skillory"), e.text());
        exitCode_ = TCheckDBConnection::ExitCode;
        return false;
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Skillory"), QString::fromUtf8(e.what()));
        exitCode_ = TCheckDBConnection::ExitCode;
        return false;
    }
    return true;
}

void TSplashForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // `shown_` keeps FormShow to the first show only, while the password box regains focus on
    // every show.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    password_->setFocus();
}

void TSplashForm::FormShow() {
    if (!login_)
        return;
    loadLanguage();
    try {
        const QString typed = userName_->currentText();
        userName_->addItems(login_->userNames());
        // Adding items can change the edit text, so the text typed before is restored.
        userName_->setEditText(typed);
    } catch (const DatabaseError& e) {
        // A failure to list the names is only a warning; the user can still type a name and sign
        // in.
        QMessageBox::warning(this, QStringLiteral("Skillory"), e.text());
    }
}

// The window's texts, then its messages, which the sign-in compares stored screen names with.
void TSplashForm::loadLanguage() {
    // The language comes from the local settings and its files from the program folder. When no
    // session is active, the built-in texts stay.
    LanguageSession session(LanguageName(settingsTable().current().Language),
                            LanguageFiles(ProgramFolder::path()));
    if (!session.isActive())
        return;
    // The product line is a name, not a text to translate; written texts are marked "<…>" so a
    // translator sees which ones still wait for a translation.
    FormTranslator(session, QStringLiteral("TSplashForm"), {{QStringLiteral("ProductLabel")}, true})
        .translate(this);
    // The messages are loaded after the widgets are translated; OKButtonClick later passes them to
    // signIn.
    session.loadMessages(messages_, QStringLiteral("TSplashForm"));
    // Qt's own texts are installed only when the language ships them.
    if (session.language().hasOwnTexts())
        QtOwnTexts::install(session.language());
    session.save();
}

void TSplashForm::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc act only in the password box; Enter is handled there by returnPressed.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (password_->hasFocus())
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TSplashForm::OKButtonClick() {
    if (!login_)
        return;
    std::optional<SignedInUser> user;
    try {
        // signIn returns no user for a wrong name or password, and throws on database trouble.
        // Either way the dialog stays open.
        user = login_->signIn(userName_->currentText(), password_->text(), messages_);
    } catch (const DatabaseError& e) {
        QMessageBox::warning(this, QStringLiteral("Skillory"), e.text());
        return;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Skillory"), QString::fromUtf8(e.what()));
        return;
    }
    if (!user) {
        // A wrong password shows a desktop alert with the window's message texts instead of a
        // modal box.
        alert_->showAlert(0, messages_.text(QStringLiteral("StrTitle")),
                          messages_.text(QStringLiteral("StrPasswordWrong")));
        return;
    }
    // The user is stored before accept so the caller can read signedInUser once exec returns.
    signedIn_ = *user;
    accept();
}
