#pragma once

#include <wx/app.h>

class VelaEd : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(VelaEd);
