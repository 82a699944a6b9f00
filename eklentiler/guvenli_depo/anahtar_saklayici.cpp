/*
 * Keeps the store's key in the desktop's Secret Service, as Base64 text found by application name
 * and store path. Reading and writing both first make sure the session bus can be reached, then
 * make one blocking libsecret call and drop the service connection on return. A reader learns
 * whether the key was found, is absent or could not be asked for, and callers depend on that
 * difference.
 */
#ifndef _WIN32
// GLib başlıkları Qt'nin anahtar sözcük makrolarından önce gelmeli.
// glib başlıkları "signals" adını kullanır; Qt bunu makro olarak tanımlar.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "anahtar_saklayici.h"

#include <memory>

#include "kripto.h"

namespace lorbek {

namespace {

const SecretSchema* sema() {
    // Built once and kept for the life of the process, so the returned pointer stays valid.
    // Attributes not filled in stay zero, which ends the list.
    static const SecretSchema s = [] {
        SecretSchema x{};
        x.name = "org.lorbek.GuvenliDepo";
        x.flags = SECRET_SCHEMA_NONE;
        x.attributes[0].name = "uygulama";
        x.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        x.attributes[1].name = "depo";
        x.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return x;
    }();
    return &s;
}

constexpr const char* kUygulama = "lorbek";

// Oturum veri yolu kapanınca GLib öntanımlı olarak süreci sonlandırır; anahtar saklayıcının gidişi
// uygulamayı kapatmamalı. Veri yolu yoksa hata metnini verir.
bool veriYoluHazir(QString* hata);

// Anahtar sürecin ömründe bir kez istenir; bağlantı tutulmaz. Böylece saklayıcı yeniden
// başladığında eski (kapanmış) bağlantı kullanılmaz.
struct BaglantiBirak {
    ~BaglantiBirak() { secret_service_disconnect(); }
};

QString hataMetni(GError* e) {
    QString m = e ? QString::fromUtf8(e->message) : QStringLiteral("bilinmeyen hata");
    // Takes over the error and frees it, so callers must not use the pointer afterwards.
    if (e) g_error_free(e);
    return m;
}

bool veriYoluHazir(QString* hata) {
    GError* e = nullptr;
    GDBusConnection* c = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e);
    if (!c) {
        *hata = hataMetni(e);
        return false;
    }
    g_dbus_connection_set_exit_on_close(c, FALSE);
    // Gives back only the reference obtained above; the bus object is shared within the process.
    g_object_unref(c);
    return true;
}

}  // namespace

SecretServiceSaklayici::SecretServiceSaklayici(QString depoYolu) : depoYolu_(depoYolu.toUtf8()) {}

AnahtarSaklayici::Okunan SecretServiceSaklayici::oku() {
    // Declared first so that its destructor runs on every way out, including the early returns.
    BaglantiBirak birak;
    QString yolHatasi;
    if (!veriYoluHazir(&yolHatasi)) return {Durum::ulasilamadi, {}, yolHatasi};
    GError* e = nullptr;
    gchar* parola = secret_password_lookup_sync(sema(), nullptr, &e, "uygulama", kUygulama, "depo",
                                                depoYolu_.constData(), nullptr);
    // A null result alone is ambiguous: with an error set the service failed, without one there is
    // simply no such item.
    if (e) return {Durum::ulasilamadi, {}, hataMetni(e)};
    if (!parola) return {Durum::yok, {}, {}};
    QByteArray metin(parola);
    secret_password_free(parola);
    QByteArray anahtar = QByteArray::fromBase64(metin);
    sifirla(metin);
    // An entry that does not decode to 32 bytes counts as absent, and anahtarHazirla() then makes
    // a new key.
    if (anahtar.size() != 32) {
        sifirla(anahtar);
        return {Durum::yok, {}, {}};
    }
    return {Durum::bulundu, anahtar, {}};
}

bool SecretServiceSaklayici::yaz(const QByteArray& anahtar, QString* hata) {
    BaglantiBirak birak;
    QString yolHatasi;
    if (!veriYoluHazir(&yolHatasi)) {
        if (hata) *hata = yolHatasi;
        return false;
    }
    // The libsecret call takes a zero-terminated string, and raw key bytes may contain zeros. The
    // 32 bytes become 44 characters.
    QByteArray metin = anahtar.toBase64();
    GError* e = nullptr;
    const gboolean tamam = secret_password_store_sync(
        sema(), SECRET_COLLECTION_DEFAULT, "lorbek güvenli depo anahtarı", metin.constData(),
        nullptr, &e, "uygulama", kUygulama, "depo", depoYolu_.constData(), nullptr);
    // Done before the result is examined, so the text copy is cleared on failure too.
    sifirla(metin);
    if (!tamam || e) {
        const QString m = hataMetni(e);
        if (hata) *hata = m;
        return false;
    }
    return true;
}

}  // namespace lorbek
#endif
