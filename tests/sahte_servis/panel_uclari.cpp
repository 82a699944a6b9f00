/*
 * Registers the web panel's pages on the fake service: a login address that redirects, and simple
 * HTML pages that show the requested path as their title. The work is done in the constructor and
 * the object keeps nothing, so it need not outlive that call.
 */
#include "panel_uclari.h"

namespace lorbek::test {

namespace {

Yanit panelSayfasi(const QString& baslik) {
    // The title comes from the request path, so it is escaped; a "<" or "&" in it shows as text.
    const QString html =
        QStringLiteral("<!doctype html><html><head><meta charset='utf-8'><title>") +
        baslik.toHtmlEscaped() + QStringLiteral("</title></head><body><h1>") +
        baslik.toHtmlEscaped() + QStringLiteral("</h1></body></html>");
    return Yanit::ham(200, html.toUtf8(), "text/html; charset=utf-8");
}

}  // namespace

PanelUclari::PanelUclari(SahteServis& servis) {
    SahteServis* s = &servis;
    servis.yol(QStringLiteral("GET"), QStringLiteral("/web-giris/[0-9a-f]+"), [s](const Istek&) {
        // Belirteç son web girişi isteğinin sayfasına götürür.
        QString yol = QStringLiteral("app");
        // Reading the log from a handler is possible because the service releases its lock before
        // calling handlers.
        const auto girisler = s->istekler(QStringLiteral("/api/v1/web-giris"));
        if (!girisler.isEmpty() && girisler.last().json && girisler.last().json->contains("path"))
            yol = QString::fromStdString(girisler.last().json->at("path").get<std::string>());
        // The recorded path must come without a leading slash, as one is added here: "app/x/kasa"
        // gives "/app/x/kasa". With no usable request the target is "/app".
        return Yanit::ham(302, "", "text/plain").baslik("Location", "/" + yol.toUtf8());
    });
    // Registered before the general pattern below, which also matches these two; the service uses
    // the first route that fits.
    servis.yol(QStringLiteral("GET"), QStringLiteral("/app/(login|logout)/?"),
               [](const Istek& i) { return panelSayfasi(i.yol); });
    servis.yol(QStringLiteral("GET"), QStringLiteral("/app/[^/]+(/.*)?"),
               [](const Istek& i) { return panelSayfasi(i.yol); });
    servis.yol(QStringLiteral("GET"), QStringLiteral("/yardim(/.*)?"),
               [](const Istek& i) { return panelSayfasi(QStringLiteral("Yardım ") + i.yol); });
}

}  // namespace lorbek::test
