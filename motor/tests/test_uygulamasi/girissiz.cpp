// Girişi olmayan bir paylaşımlı kitaplık: motorun bunu reddetmesi sınanır.
extern "C" __attribute__((visibility("default"))) int lorbek_baska_islev() {
    return 7;
}
