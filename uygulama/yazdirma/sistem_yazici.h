#pragma once
// Sistem yazıcısı: fişin PDF'i sistemin yazdırma penceresine verilir. Pencerenin süre sınırı
// yoktur; kullanıcı gerektiği kadar açık tutar.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

#include "kanallar/yazdirma_kanali.h"
#include "yazdirma/yazici.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

// (PDF oluşturucu, önerilen sayfa, iş adı) → yazdırıldıysa true.
using PdfGonderici =
    std::function<QCoro::Task<bool>(YazdirmaKanali::PdfOlusturucu, SayfaBicimi, QString)>;

// Yazdırma eklentisinin kanalıyla sistemin yazdırma penceresini açar. Eklenti kayıtlı değilse
// EklentiYokHatasi.
QCoro::Task<bool> gercekPdfGonder(YazdirmaKanali::PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                  QString isAdi);

class SistemYazici : public Yazici {
  public:
    explicit SistemYazici(FisBoyutu boyut, PdfGonderici gonderici = gercekPdfGonder);

    // Pencereye önerilen sayfa: A4 20 mm kenarlı; rulo 80 mm genişlikte, boyu sınırsız, 5 mm
    // kenarlı.
    static SayfaBicimi sayfaBicimi(FisBoyutu boyut);

    // Pencerede vazgeçilirse ya da iş basılmazsa YazdirmaHatasi "Yazdırma tamamlanmadı.".
    QCoro::Task<> yazdir(FisBelgesi belge) override;

  private:
    FisBoyutu boyut_;
    PdfGonderici gonderici_;
};

}  // namespace lorbek
