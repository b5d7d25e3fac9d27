// The main of the widget tests: one QApplication for the whole run, on the offscreen platform unless the caller
// chose another (the window tests run under Xvfb with "xcb").

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Test discovery at build time only lists the tests; it needs no application object.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
