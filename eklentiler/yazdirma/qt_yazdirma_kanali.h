#pragma once

#include <QString>
#include <functional>

#include "kanallar/yazdirma_kanali.h"

QT_BEGIN_NAMESPACE
class QPrinter;
QT_END_NAMESPACE

namespace lorbek {

// Qt PrintSupport ile sistem yazdırması; PDF sayfaları Qt Pdf ile yazıcıya çizilir.
class QtYazdirmaKanali : public YazdirmaKanali {
  public:
    // Yazıcıyı kullanıcıya gösterip ayarlatan adım; onaylanırsa true.
    using Pencere = std::function<QCoro::Task<bool>(QPrinter&)>;

    // Boş pencere: QPrintDialog, open() ile (iç içe olay döngüsü yok).
    explicit QtYazdirmaKanali(Pencere pencere = {});

    QCoro::Task<bool> pdfYazdir(PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                QString isAdi) override;

    static QCoro::Task<bool> sistemPenceresi(QPrinter& yazici);

    // Pencerenin "dosyaya yazdır" için önerdiği dosya: bu çalışmada PDF'in son yazıldığı klasör,
    // yoksa kullanıcının belgeler klasörü (o da yoksa ev klasörü); çalışma klasörü hiç değil.
    // Ad iş adından; o adda dosya varsa " (2)", " (3)" ... eklenir (pencere üzerine yazmayı
    // sormasın).
    QString dosyaOnerisi(const QString& isAdi) const;
    // Önerilen dosyayı yazıcıya verir; pencerede önceden seçili yazıcı değişmez (dosya adı
    // yazıcıyı "PDF'e yazdır"a çevirir, sistem yazıcısı yeniden seçilir).
    static void dosyaOner(QPrinter& yazici, const QString& yol);

  private:
    Pencere pencere_;
    QString sonKlasor_;
};

}  // namespace lorbek
