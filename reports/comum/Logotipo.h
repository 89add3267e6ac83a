#pragma once
// The company logo of a report's title, read once per run object (the image's
// tag marks it read). A logo that cannot be read costs the report nothing but
// the picture: the reason goes to the log and the pages print without it.

#include "ReportDefinition.h"
#include "data/RotinasBanco.h"

#include <QtGlobal>
#include <exception>

namespace relatorios {

inline void CarregaLogotipoUmaVez(engine::Image &logo)
{
    if (!logo.visible || logo.tag != 0)
        return;
    logo.tag = 1;
    try {
        if (std::optional<QImage> imagem = CarregaLogotipo())
            logo.picture = *imagem;
    } catch (const std::exception &e) {
        qWarning("Logotipo da empresa não lido, relatório sem ele: %s", e.what());
    } catch (...) {
        qWarning("Logotipo da empresa não lido, relatório sem ele: erro desconhecido");
    }
}

} // namespace relatorios
