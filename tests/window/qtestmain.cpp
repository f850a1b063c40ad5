#include <QApplication>

#include <gtest/gtest.h>

// GoogleTest with a QApplication around it. Without a platform chosen the
// tests run offscreen, so that listing them needs no display either.
int main(int argc, char *argv[])
{
    // A desktop session's own choices of style and scale, which the tests
    // would otherwise inherit from the terminal they are started in.
    for (const char *setting : {"QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(setting);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
