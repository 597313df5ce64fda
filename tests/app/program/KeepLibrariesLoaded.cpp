// Under the address sanitizer, the program tests never unload a shared library. The GL driver that a
// window loads is unloaded again when the window closes, and what it keeps in its globals then looks
// leaked to the leak check at exit, with stacks that name no library. Kept loaded, the driver's memory
// stays reachable and any leak it does have names the library, so the suppressions can match it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
