#pragma once
// Qt ends the whole process when none of the platforms it tries can start. A program
// about to make its own Qt application asks here first, and gets the reason in
// Portuguese instead.
//
// The X display's probe connection stays open until the object goes, which the caller
// lets happen once its application is up: an X server started with its default reset
// restarts when its last client leaves, and would refuse the application's connection.

#include <memory>

class ProvaTela {
public:
    // The platforms Qt would try, in its order; throws std::runtime_error naming why
    // none of them can open a window. A display that accepts the connection and
    // never answers is given up after a few seconds.
    static std::unique_ptr<ProvaTela> exige();

    ProvaTela(const ProvaTela &) = delete;
    ProvaTela &operator=(const ProvaTela &) = delete;
    ~ProvaTela();

private:
    ProvaTela() = default;

    void *m_xcb = nullptr;     // the X client library, loaded for the probe
    void *m_conexao = nullptr; // the probe's connection to the display
};
