; The strategy screening's results beside a profit-and-loss chart, in one link group.
[DEAFULTGP]
Name=期權策略篩選結果
ShowName=期權策略篩選結果
CmdNum=1
UnitNum=2
[STEP0]
UnitType=QQDIYCL_UNIT
UnitStyle=QQDIYCL_CLSX
ShowGpNo=2
IsCurrent=1
[STEP1]
SplitWhich=0
HowToSplit=1
SplitRatio=60
UnitType=QQYPGRAPH_UNIT
ShowGpNo=2
