#pragma once

#include <QObject>

namespace lorbek {

// Kalıtılan kapsam: bir ata widget'a çocuk nesne olarak eklenen sağlayıcı. Altındaki her nesne
// onu kapsamBul ile bulur; değişiklikleri için sağlayıcının degisti() sinyaline bağlanır.
//
// Arama bağlamın kendisinden başlar ve üst zincir boyunca her nesnenin doğrudan çocuklarına
// bakar; ilk bulunan (en yakın) döner, yoksa nullptr. T bir Q_OBJECT sınıfı olmalıdır.
template <class T>
T* kapsamBul(const QObject* baglam) {
    for (const QObject* o = baglam; o; o = o->parent()) {
        if (auto* k = o->findChild<T*>(QString(), Qt::FindDirectChildrenOnly)) return k;
    }
    return nullptr;
}

// Kapsamı atanın altına koyar; kapsam atayla birlikte yok olur.
template <class T>
T* kapsamKoy(QObject* ata, T* kapsam) {
    kapsam->setParent(ata);
    return kapsam;
}

}  // namespace lorbek
