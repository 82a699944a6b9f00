/*
 * Checks a registry that builds one shared instance per type on request and destroys them with its
 * parent QObject, in reverse order of completed construction. The sample types write "kur" and
 * "yık" lines to one shared log, so tests clear it and then compare its order. A plain QObject
 * stands in for the application, except in the last test, which uses the process-wide registry.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "altyapi/tekiller.h"

using namespace lorbek;

namespace {

QStringList& iz() {
    static QStringList i;
    return i;
}

struct Kayitci {
    QString ad;
    // Reads ad, since a has been moved from.
    explicit Kayitci(QString a) : ad(std::move(a)) { iz() << "kur " + ad; }
    ~Kayitci() { iz() << "yık " + ad; }
};
struct A : Kayitci {
    A() : Kayitci("A") {}
};
struct B : Kayitci {
    // B kurulurken A'yı ister: A önce kurulur, B'den sonra yıkılır.
    explicit B(UygulamaTekilleri& t)
        : Kayitci("B"), a(t.al<A>([] { return std::make_shared<A>(); })) {}
    std::shared_ptr<A> a;
};
struct C : Kayitci {
    C() : Kayitci("C") {}
};

TEST(UygulamaTekilleri, UygulamaNesnesiyleOlurVeTersSirayleYikar) {
    iz().clear();
    auto* uygulamaYerine = new QObject;
    auto* t = new UygulamaTekilleri(uygulamaYerine);
    auto b1 = t->al<B>([t] { return std::make_shared<B>(*t); });
    auto b2 = t->al<B>([t] { return std::make_shared<B>(*t); });
    EXPECT_EQ(b1, b2);  // tekil
    t->al<C>([] { return std::make_shared<C>(); });
    // "kur B" comes first because the Kayitci base logs before member a is initialised, yet A is
    // complete before B is.
    EXPECT_EQ(iz(), QStringList({"kur B", "kur A", "kur C"}));
    const std::weak_ptr<B> zayif = b1;
    const std::weak_ptr<A> zayifA = b1->a;
    // The local handles must go, or B and A would outlive the registry and their "yık" lines would
    // be missing below.
    b1.reset();
    b2.reset();

    iz().clear();
    delete uygulamaYerine;
    EXPECT_EQ(iz(), QStringList({"yık C", "yık B", "yık A"}));
    EXPECT_TRUE(zayif.expired());
    EXPECT_TRUE(zayifA.expired());
}

TEST(UygulamaTekilleri, DegistirYeniyiKoyarBosBirakir) {
    QObject uygulamaYerine;
    auto* t = new UygulamaTekilleri(&uygulamaYerine);
    iz().clear();
    auto ilk = t->al<C>([] { return std::make_shared<C>(); });
    std::weak_ptr<C> ilkZayif = ilk;
    ilk.reset();
    t->degistir(std::make_shared<C>());
    EXPECT_TRUE(ilkZayif.expired());
    // The type is named because nullptr gives nothing to deduce it from.
    t->degistir<C>(nullptr);
    int kurulan = 0;
    t->al<C>([&] {
        ++kurulan;
        return std::make_shared<C>();
    });
    EXPECT_EQ(kurulan, 1);  // bırakılınca ilk istekte yeniden kurulur
}

TEST(UygulamaTekilleri, YikilirkenIstenirseHataVerir) {
    // Yıkılan bir tekil başka bir tekil isterse yeniden kurulmaz (sahibiyle birlikte sızardı).
    struct Istekci {
        Istekci(UygulamaTekilleri* t, std::shared_ptr<bool> sonuc)
            : t(t), sonuc(std::move(sonuc)) {}
        ~Istekci() {
            try {
                // The error must be caught here: destructors are noexcept by default, and one that
                // escaped would end the program.
                t->al<C>([] { return std::make_shared<C>(); });
            } catch (const DurumHatasi&) {
                *sonuc = true;
            }
        }
        UygulamaTekilleri* t;
        // Shared with the test so that the result can be read after Istekci is destroyed.
        std::shared_ptr<bool> sonuc;
    };
    auto sonuc = std::make_shared<bool>(false);
    auto* uygulamaYerine = new QObject;
    auto* t = new UygulamaTekilleri(uygulamaYerine);
    t->al<Istekci>([&] { return std::make_shared<Istekci>(t, sonuc); });
    iz().clear();
    delete uygulamaYerine;
    EXPECT_TRUE(*sonuc);
    EXPECT_TRUE(iz().isEmpty());  // C kurulmadı
}

TEST(UygulamaTekilleri, SurecinSahibiUygulamaNesnesininCocugu) {
    UygulamaTekilleri& t = UygulamaTekilleri::ortak();
    EXPECT_EQ(t.parent(), QCoreApplication::instance());
    EXPECT_EQ(&UygulamaTekilleri::ortak(), &t);
}

}  // namespace
