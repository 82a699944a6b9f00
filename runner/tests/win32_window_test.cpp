#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "kosul_bekle.h"
#include "win32_window.h"

using namespace lorbek;

namespace {

// Pencere etkinleşince klavye içeriğe gider, ama içerikte odaklanmış denetim korunur: pencere etkin
// değilken açılan PIN ekranının alanı ya da pencereye dönülünce yazılan alan odağını yitirmez.
TEST(Win32Pencere, EtkinlesinceIcerigeOdakVerirIcerideOdaklanmisDenetimiKorur) {
    Win32Window pencere;
    ASSERT_TRUE(pencere.Create(QStringLiteral("lorbek"), QPoint(10, 10), QSize(400, 300)));
    auto* icerik = new QWidget;
    icerik->setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(icerik);
    auto* ilk = new QLineEdit;
    auto* alan = new QLineEdit;
    l->addWidget(ilk);
    l->addWidget(alan);
    pencere.SetContent(icerik);

    QWidget baska;
    baska.resize(100, 100);
    baska.show();
    QApplication::setActiveWindow(&baska);
    ASSERT_TRUE(test::kosulBekle([&] { return baska.isActiveWindow(); }));

    // İçerikte odaklı denetim yokken: içerik odak alır.
    pencere.Show();
    QApplication::setActiveWindow(&pencere);
    ASSERT_TRUE(test::kosulBekle([&] { return pencere.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), icerik);

    // Pencere etkin değilken odaklanan alan etkinleşince odakta kalır.
    QApplication::setActiveWindow(&baska);
    ASSERT_TRUE(test::kosulBekle([&] { return baska.isActiveWindow(); }));
    alan->setFocus();
    QApplication::setActiveWindow(&pencere);
    ASSERT_TRUE(test::kosulBekle([&] { return pencere.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), alan);

    // Pencereye dönülünce son yazılan alan da.
    QApplication::setActiveWindow(&baska);
    ASSERT_TRUE(test::kosulBekle([&] { return baska.isActiveWindow(); }));
    QApplication::setActiveWindow(&pencere);
    ASSERT_TRUE(test::kosulBekle([&] { return pencere.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), alan);
}

}  // namespace
