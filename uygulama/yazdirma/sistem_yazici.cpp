/*
 * Prints a receipt through the system's print dialog. yazdir hands a function that draws the PDF
 * to the sender given at construction, by default the plugin channel, and turns a false answer
 * into YazdirmaHatasi.
 */
#include "yazdirma/sistem_yazici.h"

#include "eklenti_kaydedici.h"
#include "yazdirma/fis_pdf.h"

namespace lorbek {

QCoro::Task<bool> gercekPdfGonder(YazdirmaKanali::PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                  QString isAdi) {
    auto kanal = EklentiKaydedici::ortak().kanal<YazdirmaKanali>();
    auto is = kanal->pdfYazdir(std::move(olusturucu), bicim, std::move(isAdi));
    co_return co_await is;
}

SistemYazici::SistemYazici(FisBoyutu boyut, PdfGonderici gonderici)
    : boyut_(boyut), gonderici_(std::move(gonderici)) {}

SayfaBicimi SistemYazici::sayfaBicimi(FisBoyutu boyut) {
    // These margins are only part of the suggestion to the dialog; fisPdf draws with its own.
    if (boyut == FisBoyutu::a4) return {210, 297, QMarginsF(20, 20, 20, 20)};
    return {80, 0, QMarginsF(5, 5, 5, 5)};
}

QCoro::Task<> SistemYazici::yazdir(FisBelgesi belge) {
    const FisBoyutu boyut = boyut_;
    // Read before belge is moved into the function below, which gets its own copies and so doesn't
    // depend on this object.
    const QString isAdi = QStringLiteral("Bilgi fişi ") + belge.geciciNo;
    // Pencerede hangi kâğıt seçilirse seçilsin belge ayarın kâğıdıyla çizilir.
    YazdirmaKanali::PdfOlusturucu olusturucu = [belge = std::move(belge), boyut](SayfaBicimi) {
        return fisPdf(belge, boyut);
    };
    auto gonderim = gonderici_(std::move(olusturucu), sayfaBicimi(boyut), isAdi);
    if (!co_await gonderim) throw YazdirmaHatasi(QStringLiteral("Yazdırma tamamlanmadı."));
}

}  // namespace lorbek
