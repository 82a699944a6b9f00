#pragma once
// Formların tekerlek sınaması: odak bir metin alanındayken imleç bir açılır kutunun üstünden
// geçerken dönen tekerlek kutunun seçimini değiştirmez, formun sayfasını kaydırır; odak yerinde
// kalır. Odak kutudayken tekerlek seçer (klavyeyle seçmenin bir yolu olarak kalır).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

#include "../arayuz/girdi.h"

namespace lorbek::test {

// Kutunun içinde durduğu en yakın kaydırma alanı.
inline QScrollArea* kutununSayfasi(QWidget* kutu) {
    for (QWidget* w = kutu->parentWidget(); w; w = w->parentWidget()) {
        if (auto* a = qobject_cast<QScrollArea*>(w)) return a;
    }
    return nullptr;
}

// `bul` her adımda kutuyu yeniden bulur (seçim değişince ekran kutuyu yeniden kurabilir).
inline void tekerlekSecimiDegistirmez(const std::function<QComboBox*()>& bul, QWidget* odak) {
    QComboBox* k = bul();
    ASSERT_TRUE(k);
    ASSERT_GE(k->count(), 2);
    QScrollArea* sayfa = kutununSayfasi(k);
    ASSERT_TRUE(sayfa);
    QScrollBar* cubuk = sayfa->verticalScrollBar();
    cubuk->setValue(0);
    sayfa->ensureWidgetVisible(k, 0, 0);
    olaylar();
    const int deger = cubuk->value();
    ASSERT_LT(deger, cubuk->maximum()) << "sayfa kaymıyor: pencere küçük değil";
    odak->setFocus();
    olaylar();
    const int secili = k->currentIndex();
    const QString ad = k->objectName();
    elTekerlegi(k);
    olaylar();
    k = bul();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->currentIndex(), secili);
    EXPECT_EQ(k->objectName(), ad);  // ekranın durumu da aynı seçimde
    EXPECT_GT(cubuk->value(), deger);
    EXPECT_TRUE(odak->hasFocus());

    // Odaktaki kutu tekerlekle seçer.
    sayfa->ensureWidgetVisible(k, 0, 0);
    k->setFocus();
    olaylar();
    elTekerlegi(k, secili + 1 < k->count() ? -120 : 120);
    olaylar();
    EXPECT_NE(bul()->currentIndex(), secili);
}

}  // namespace lorbek::test
