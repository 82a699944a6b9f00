#pragma once
// Galeri programının iç parçaları: sahne kayıtları ve bir çalıştırmanın ortamı (çıktı klasörü,
// seçenekler, bulgular).

#include <QDir>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "galeri/denetim.h"
#include "galeri/galeri.h"

namespace lorbek::galeri {

// Kayıtlı sahneler, ada göre sıralı.
const std::map<QString, SahneIsi>& sahneler();

class Sahne::Ortam {
  public:
    QString cikti;        // PNG'lerin klasörü
    bool pngYaz = true;   // false: yalnız denetim (CI)
    bool denetle = true;  // false: yalnız PNG
    int cekimSayisi = 0;
    int pngSayisi = 0;
    struct Kayit {
        QString yer;  // sahne-durum-tema-ölçek-pencere
        Bulgu bulgu;
    };
    std::vector<Kayit> bulgular;

    void ekle(const QString& yer, Bulgu b) { bulgular.push_back({yer, std::move(b)}); }
};

}  // namespace lorbek::galeri
