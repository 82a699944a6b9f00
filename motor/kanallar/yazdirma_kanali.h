#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QMarginsF>
#include <QString>
#include <functional>

namespace lorbek {

// Sistem yazdırmasına önerilen ya da yazdırma penceresinde seçilen sayfa, milimetre.
struct SayfaBicimi {
    double genislikMm = 0;
    // 0: içerik kadar uzun sayfa (fiş rulosu); her PDF sayfası kendi boyuyla basılır.
    double yukseklikMm = 0;
    QMarginsF kenarlarMm;

    bool operator==(const SayfaBicimi&) const = default;
};

// Sistem yazdırması eklentisinin kanalı: bir PDF'i sistemin yazdırma penceresiyle yazıcıya verir.
class YazdirmaKanali {
  public:
    static constexpr const char* kAd = "lorbek/yazdirma";

    // Pencerede seçilen sayfa biçimiyle PDF baytlarını üretir.
    using PdfOlusturucu = std::function<QCoro::Task<QByteArray>(SayfaBicimi)>;

    virtual ~YazdirmaKanali() = default;
    // Yazdırma penceresini (olay döngüsünü durdurmadan) önerilen biçim ve iş adıyla açar; kullanıcı
    // onaylarsa PDF'i üretip sayfalarını yazıcıya gönderir. Yazdırıldıysa true; pencerede
    // vazgeçildiyse ya da yazıcı işi başlatamadıysa false. Pencerenin süre sınırı yoktur.
    // Oluşturucunun hatası olduğu gibi geçer; okunamayan PDF PlatformHatasi'dır.
    virtual QCoro::Task<bool> pdfYazdir(PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                        QString isAdi) = 0;
};

}  // namespace lorbek
