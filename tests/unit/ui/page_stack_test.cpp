/*
 * Drives a page stack with real mouse and key events and checks which page ends up on top. A back
 * click travels from the header's signal to the page's close request, which the stack acts on;
 * Escape goes to a page directly. Each test starts with a shown stack holding just the root.
 */
#include "support/widget_lookup.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/app_page_header.h"
#include "ui/navigation/page_stack.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// A page with the shared header, as every pushed screen has.
AppPage *pageTitled(const QString &title)
{
    auto *page = new AppPage;
    auto *header = new AppPageHeader(title);
    new QVBoxLayout(page);
    page->layout()->addWidget(header);
    QObject::connect(header, &AppPageHeader::backRequested, page, &AppPage::closeRequested);
    return page;
}

struct PageStackTest : ::testing::Test
{
    PageStackTest()
    {
        stack->resize(400, 300);
        stack->show();
    }
    // Declared before the stack because members initialize in declaration order and the stack's
    // initializer reads this pointer.
    QWidget *root = new QWidget;
    std::unique_ptr<PageStack> stack = std::make_unique<PageStack>(root);
};

TEST_F(PageStackTest, BackArrowAndEscapeCloseOnlyTheTopPageAndNeverTheRoot)
{
    auto *settings = pageTitled(QStringLiteral("Settings"));
    stack->push(settings);
    QPointer<AppPage> dictionary = pageTitled(QStringLiteral("Custom Dictionary"));
    stack->push(dictionary);
    // The root counts towards the depth: root, settings and dictionary make 3.
    ASSERT_EQ(stack->depth(), 3);

    QTest::mouseClick(test::findButton(dictionary, QStringLiteral("Back")), Qt::LeftButton);
    EXPECT_EQ(stack->top(), settings);
    // No event loop runs here, so pending deferred deletes must be delivered by hand before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dictionary.isNull()) << "a closed page is freed";

    settings->setFocus();
    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_EQ(stack->top(), root);
    QTest::keyClick(root, Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_TRUE(root->isVisible());
}

TEST_F(PageStackTest, APageFindsTheStackThatHoldsItToOpenFurtherPages)
{
    auto *page = pageTitled(QStringLiteral("Settings"));
    auto *inner = new QWidget(page);
    stack->push(page);
    EXPECT_EQ(PageStack::of(inner), stack.get());
    // The search does not count the starting widget itself, so a stack outside any other stack
    // yields null.
    EXPECT_EQ(PageStack::of(stack.get()), nullptr);
}

} // namespace
} // namespace orvane
