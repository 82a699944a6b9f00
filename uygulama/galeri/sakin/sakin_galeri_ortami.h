/*
 * Provides the stage on which the resident scenes are played: sample replies in a fake service, a
 * session that reads them and a navigator sized to the scene's window. A scene builds a
 * SakinGaleriOrtami, adjusts replies through uclar or holds one with tut, and then shows a shell
 * or a widget of its own. bas presses controls by object name, while bekleVeCek waits for a
 * condition and hands over to cek, which adds the content of the visible list. A reply must be
 * changed or held before the request it is meant for is sent, and birak ends the hold.
 */
#pragma once
// Sakin galerisinin ortamı: zengin Türkçe verili sahte hizmet, gerçek oturum, sahnenin teması ve
// penceresi; "Yükleniyor" hâlleri için bekletilen yanıtlar.

#include <QLineEdit>
#include <QPushButton>

#include "../../tests/sakin/sakin_ekran_destegi.h"
#include "galeri/galeri.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_liste.h"

namespace lorbek::test {

// The constructor fills in data for site 4 only. Site 9 has no features entry, and the scenes use
// it to picture a site whose movements are closed.
inline const char* kSakinGaleriFirmalari = R"J([
  {"id": 4, "slug": "caglayan-a", "name": "Çağlayan Sitesi A Blok",
   "features": {"movements": true, "payment": true, "income_expense": true, "budget": true}},
  {"id": 9, "slug": "caglayan-b", "name": "Çağlayan Sitesi B Blok"}])J";

// The figures are kept consistent with each other: income 460000.00 + 26000.00 = 486000.00,
// expenses 198000.00 + 144000.00 + 70345.60 = 412345.60, and the difference is 73654.40. The
// balance 2450.75 equals the open amount of unit 7, as unit 8 has 0.00.
inline const char* kSakinGaleriOzeti = R"J({
  "balance": "2450.75", "overdue": "1200.00", "unread_announcements": 2,
  "toplam_odenen": "18650.00",
  "last_payments": [{"uuid": "o1", "date": "2024-04-02", "amount": "1225.00"}],
  "son_hareketler": [
    {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı (ısınma dahil)",
     "amount": "1225.00"},
    {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "1225.00",
     "receipt_number": "M-2024-118"},
    {"uuid": "h3", "type": "charge", "date": "2024-03-01", "title": "Asansör onarımı payı",
     "amount": "640.50"}],
  "upcoming": [{"uuid": "y1", "title": "Mayıs aidatı", "unit_label": "A Blok · Daire 12",
                "due_on": "2024-05-10", "open": "1225.00"}],
  "units": [{"id": 7, "label": "A Blok · Daire 12", "open": "2450.75", "overdue": "1200.00",
             "next_due": {"date": "2024-05-10", "amount": "1225.00"},
             "last_payment": {"uuid": "o1", "date": "2024-04-02", "amount": "1225.00"}},
            {"id": 8, "label": "Otopark Ü-3", "former": true, "open": "0.00"}],
  "site_gelir_gider": {"yil": 2024, "gelir": "486000.00", "gider": "412345.60",
    "fark": "73654.40",
    "gelir_kategorileri": [{"kategori": "Aidat", "tutar": "460000.00"},
                           {"kategori": "Kira geliri (çatı)", "tutar": "26000.00"}],
    "gider_kategorileri": [{"kategori": "Isınma (doğalgaz)", "tutar": "198000.00"},
                           {"kategori": "Güvenlik", "tutar": "144000.00"},
                           {"kategori": "Çevre düzenlemesi", "tutar": "70345.60"}]}
})J";

// The rows differ on purpose in what they carry. Only h1 has both a due date and an amount still
// open, h3 is settled but has a status label, and h4 lacks a due date and writes zero as "0"
// instead of "0.00".
inline const char* kSakinGaleriHareketleri = R"J([
  {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı (ısınma dahil)",
   "unit_label": "A Blok · Daire 12", "amount": "1225.00", "due_on": "2024-04-10",
   "open": "1225.00", "unit_id": 7},
  {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "1225.00",
   "receipt_number": "M-2024-118", "unit_id": 7},
  {"uuid": "h3", "type": "charge", "date": "2024-03-01", "title": "Asansör onarımı payı",
   "amount": "640.50", "due_on": "2024-03-15", "open": "0.00", "status_label": "İcra takibinde",
   "unit_id": 8},
  {"uuid": "h4", "type": "charge", "date": "2024-02-01", "title": "Şubat aidatı",
   "amount": "1225.00", "open": "0", "unit_id": 7}])J";

// Only d1 is unread, pinned and supplied with a body, and it is the one the scenes open.
inline const char* kSakinGaleriDuyurulari = R"J([
  {"uuid": "d1", "title": "Su kesintisi: Salı 10.00–14.00",
   "published_at": "2024-04-02T09:00:00Z", "pinned": true, "read": false,
   "excerpt": "İSKİ çalışması nedeniyle bütün bloklarda su kesilecek.",
   "body": "Değerli sakinlerimiz,\n\nİSKİ'nin ana hat çalışması nedeniyle Salı günü 10.00 ile 14.00 arasında bütün bloklarda su kesilecektir. Depolarınızı önceden doldurmanızı rica ederiz.\n\nSite Yönetimi"},
  {"uuid": "d2", "title": "Olağan genel kurul toplantısı",
   "published_at": "2024-03-20T09:00:00Z", "read": true,
   "excerpt": "Toplantı 27 Nisan Cumartesi 14.00'te sosyal tesiste."}])J";

// b3 has neither kind nor date, so the list is also drawn with a row that has only a title.
inline const char* kSakinGaleriBelgeleri = R"J([
  {"uuid": "b1", "title": "2024 işletme projesi", "kind": "Bütçe", "date": "2024-01-15"},
  {"uuid": "b2", "title": "Genel kurul kararı (yönetici seçimi)", "kind": "Karar",
   "date": "2023-04-29"},
  {"uuid": "b3", "title": "Site yönetim planı"}])J";

// Galerinin sakin ortamı: zengin Türkçe verili sahte hizmet, sahnenin teması ve penceresi.
struct SakinGaleriOrtami : SakinEkranOrtami {
    galeri::Sahne& sahne;
    std::shared_ptr<SahteKok> kok = std::make_shared<SahteKok>();

    // The theme is taken from the parameter because the base is constructed before the sahne
    // member is bound. The scene is held by reference and must outlive this object.
    explicit SakinGaleriOrtami(galeri::Sahne& s) : SakinEkranOrtami(s.tema()), sahne(s) {
        uclar.setKullanici(
            jsonu(R"({"name":"Şükrü Çağlayan","email":"sukru.caglayan@ornek.com.tr"})"));
        uclar.setFirmalar(jsonu(kSakinGaleriFirmalari));
        uclar.setOzet(4, jsonu(kSakinGaleriOzeti));
        uclar.setHareketler(4, jsonu(kSakinGaleriHareketleri), 3);
        uclar.setDuyurular(4, jsonu(kSakinGaleriDuyurulari));
        uclar.setBelgeler(4, jsonu(kSakinGaleriBelgeleri));
        kok->hesaplar = {{2, QStringLiteral("İğdır Gıda Ltd. Şti."),
                          QStringLiteral("igdir-gida.lorbek.com.tr"), false},
                         {3, std::nullopt, std::nullopt, true}};
        gezgin->resize(s.pencere());
    }

    UrlAcici acici() {
        // Reports success without opening anything, so a link followed in a scene does not start a
        // browser.
        return [](QUrl) -> QCoro::Task<bool> { co_return true; };
    }
    // Görünen sakin listesinin içeriği (sayfanın tamamı ayrıca yazılır).
    QWidget* listeIcerigi() const {
        // A list marked as removed can still be among the children, so it is passed over.
        // Visibility is judged relative to the navigator, and the first match wins. Without one,
        // cek receives null as its content.
        for (auto* l : gezgin->findChildren<SakinListe*>())
            if (l->isVisibleTo(gezgin.get()) && !l->property("lorbek_kaldirildi").toBool())
                return l->widget();
        return nullptr;
    }
    void cek(const QString& durum) { sahne.cek(durum, gezgin.get(), listeIcerigi()); }
    // Görünen denetime tıklar; yoksa sahnenin hatası olarak yazar.
    void bas(const QString& ad) {
        // A missing control is recorded as an error and the scene goes on, so later steps may fail
        // as a consequence.
        if (QWidget* w = bul<QWidget>(ad)) {
            tikla(w);
        } else {
            sahne.hata(QStringLiteral("görünmüyor: ") + ad);
        }
    }
    // Yolun (sakin API'sinin kökünden) yanıtı bırakılana dek bekletilir: "Yükleniyor" hâlleri.
    void tut(const QString& yol) {
        // The path may hold a pattern, such as /firmalar/[0-9]+/ozet. The held reply is an empty
        // object, so a request that receives it on release gets no real data, and scenes refresh
        // afterwards.
        servis.herZaman(QStringLiteral("/api/v1/sakin") + yol,
                        Yanit::json(SiraliJson::object()).bekletilsin());
    }
    void birak() {
        // Rules are cleared before the held requests are let go, so requests sent afterwards meet
        // the ordinary endpoints. This drops every rule set on the service, including those added
        // directly with herZaman.
        servis.davranislariTemizle();
        servis.serbestBirak();
    }
    SakinKabugu* kabukAc(int sekme = 0) {
        auto* k = new SakinKabugu(oturum.get(), acici(), kok, sekme);
        goster(k);
        return k;
    }
    void bekleVeCek(const QString& durum, const std::function<bool()>& kosul) {
        // The state name serves both as the label of the wait and as the picture's name. A failed
        // wait leaves the picture out.
        if (sahne.bekle(kosul, durum)) cek(durum);
    }
};

}  // namespace lorbek::test
