// The ask screen itself, loaded from its QML module over a store with a catalogue and cached
// texts, driven with real key and mouse events in an offscreen window.
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/StoreRegistration.h"
#include "Sorvanta/Features/Ask/AskViewModel.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class AskViewTest : public StoreHarness {
protected:
    void SetUp() override
    {
        const FileItem invoice = file("Downloads/invoice.pdf", 2'000, 31);
        const FileItem scan = file("Documents/scan.png", 10, 3);
        const FileItem notes = file("Documents/notes.txt", 10, 4);
        writeTextCache({{invoice, "", QString("Gmail")}, {scan, "Total due\nInvoice 42", std::nullopt}});
        store = &makeStore();
        applyScan(*store, catalogue({invoice, scan, notes}));
        models = std::make_unique<StoreModels>(*store);
        view = std::make_unique<QQuickView>();
        exposeStore(*view->engine(), *store, *models);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl("qrc:/Sorvanta/Features/Ask/AskView.qml"));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->resize(1100, 720);
        view->show();
        view->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    void TearDown() override
    {
        view.reset();
        models.reset();
    }

    AskViewModel& vm() const { return *view->rootObject()->property("viewModel").value<AskViewModel*>(); }

    QQuickItem* item(const char* name) const { return view->rootObject()->findChild<QQuickItem*>(name); }

    void typeText(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        QTest::qWait(20);
    }

    AppStore* store = nullptr;
    std::unique_ptr<StoreModels> models;
    std::unique_ptr<QQuickView> view;
};

TEST_F(AskViewTest, TypingAsksTheStoreAndShowsTheResults)
{
    EXPECT_EQ(vm().state(), AskViewModel::Start);
    QQuickItem* input = item("askInput");
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->hasActiveFocus()); // the search box takes focus when the screen shows

    typeText("invoice");
    EXPECT_EQ(store->searchText(), "invoice");
    EXPECT_EQ(vm().state(), AskViewModel::Found);
    QQuickItem* list = item("askResultList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 2);
    EXPECT_EQ(vm().panel()->name(), "scan.png");

    // Ctrl+Shift+C copies the current result's text, while the screen is shown.
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Total due\nInvoice 42");

    // A result without text: nothing to copy, the shortcut does nothing.
    vm().select(1);
    EXPECT_EQ(vm().panel()->name(), "invoice.pdf");
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Total due\nInvoice 42");
}

TEST_F(AskViewTest, RemovingAChipEditsTheTextInTheBox)
{
    typeText("pdfs from gmail");
    EXPECT_EQ(vm().chips().size(), 2);

    vm().removeChip(1);
    QTest::qWait(20);
    QQuickItem* input = item("askInput");
    EXPECT_EQ(input->property("text").toString(), "pdfs");
    // Typing after the edit goes on from the edited text.
    typeText(" invoice");
    EXPECT_EQ(store->searchText(), "pdfs invoice");
}

} // namespace
