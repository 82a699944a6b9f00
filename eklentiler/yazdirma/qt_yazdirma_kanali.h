#pragma once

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

  private:
    Pencere pencere_;
};

}  // namespace lorbek
