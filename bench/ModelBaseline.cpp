#include "ModelBaseline.h"

#include "ScriptGenerator.h"

#include "model/InnoScript.h"

void BM_ModelLoadAndRefresh(benchmark::State& state)
{
    const QString& path = SyntheticScript(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        script.LoadFromFile(path);
        for (TInnoSectionList* list : script.SectionLists())
            list->Refresh();
        benchmark::DoNotOptimize(script.ScriptFiles().Count());
    }
}
